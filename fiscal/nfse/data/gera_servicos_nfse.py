#!/usr/bin/env python3
"""Writes ZUDaNFSeXServicos.ini, the NFS-e municipality table built into the program.

Every municipality of siafi-municipios.tsv gets a section named by its IBGE code with "Nome" and "UF";
municipios-provedores.tsv gives the provider (and version and Params) of those whose provider is known;
provedores-nfse.ini holds the provider sections. Run it after editing any of the three; the output is
the same for the same input.
"""
import csv
import os

AQUI = os.path.dirname(os.path.abspath(__file__))

CABECALHO = """\
; The NFS-e municipality table. A file of this name beside the program replaces this one whole.
;
; Municipality sections are named by the seven-digit IBGE code:
;   Nome, UF         name and state
;   Provedor         the provider, as its name in the program without "pro" (any letter case); empty
;                    when no provider is known
;   Versao           layout version: 1.00 1.01 1.02 1.03 2.00 2.01 2.02 2.03 2.04 3.02, or *** (keep
;                    the version already set); without it, the provider section's, else 1.00
;   Params           entries "key:value" joined by "|"; a value may list items joined by ",";
;                    a key without value is a flag. A "*" keeps the provider's own-API flag and the
;                    national addresses from being inherited.
;   Pro<service>, Hom<service>   production and homologation address of a service (Recepcionar,
;                    ConsultarSituacao, ConsultarLote, ConsultarNFSeRps, ConsultarNFSe, CancelarNFSe,
;                    GerarNFSe, RecepcionarSincrono, SubstituirNFSe, GerarToken, EnviarEvento,
;                    ConsultarEvento, ConsultarDFe, ConsultarParam, ObterDANFSE, ...); a service
;                    without one takes the Recepcionar address
;   ProLinkURL, HomLinkURL        template of the public link of an NFS-e
;   ProNameSpace, HomNameSpace, ProXMLNameSpace, HomXMLNameSpace, ProSoapAction, HomSoapAction
; Provider sections are named by the provider and hold the same keys but Nome, UF and Provedor; a
; municipality takes from its provider's section what its own section leaves out.
; Params keys: AliasCidade, CodigoCidade, Assinar (AssRps, AssLoteRps, ..., AssinarTudo, NaoAssinar),
;   GerarTag, NaoGerarTag, VersaoArquivo, VersaoImpressao, DataEmissao (Date, DateTime), the flags
;   Aliquota4Casas, Aliquota2Casas, TagAliquotaObrigSN, TagValorISSObrigSN, NaoDividir100, Dividir100,
;   SolicitarCancelamento, NaoSuprimirDecimais, SuprimirDecimais, NaoGerarGrupoRps, GerarGrupoRps,
;   FormatarItemServico, NaoFormatarItemServico, NaoFormatarItemServicoSemZeroEsquerda,
;   FormatarItemServicoSemZeroEsquerda, FormatarItemServicoNaoSeAplica, NomeTagAtividadeEconomica,
;   URLProducao, URLHomologacao, ParametroExtra, SubVersao, APIPropria (documents in the national
;   layout through the provider's own API), ServicosPadraoNacional and ServicosAPIPropria
;   (ConsultarNFSeRps, ConsultarNFSePorChave, EnviarEvento, ConsultarEvento, ConsultarDFe,
;   ConsultarParam, ObterDANFSE, LinkNFSe).
"""


def main():
    provedores = {}
    with open(os.path.join(AQUI, 'municipios-provedores.tsv'), encoding='utf-8', newline='') as f:
        for linha in csv.DictReader(f, delimiter='\t'):
            provedores[linha['ibge']] = linha
    with open(os.path.join(AQUI, 'provedores-nfse.ini'), encoding='utf-8') as f:
        secoes = [l.rstrip('\n') for l in f if not l.startswith(';')]
    while secoes and not secoes[0].strip():
        secoes.pop(0)

    saida = [CABECALHO.rstrip('\n'), '']
    saida += secoes
    if saida[-1].strip():
        saida.append('')
    with open(os.path.join(AQUI, 'siafi-municipios.tsv'), encoding='utf-8', newline='') as f:
        for linha in csv.DictReader(f, delimiter='\t'):
            codigo = linha['ibge']
            saida.append('[%s]' % codigo)
            saida.append('Nome=%s' % linha['name'])
            saida.append('UF=%s' % linha['uf'])
            p = provedores.get(codigo, {})
            saida.append('Provedor=%s' % p.get('provedor', ''))
            if p.get('versao'):
                saida.append('Versao=%s' % p['versao'])
            if p.get('params'):
                saida.append('Params=%s' % p['params'])
            saida.append('')
    with open(os.path.join(AQUI, 'ZUDaNFSeXServicos.ini'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(saida))


if __name__ == '__main__':
    main()
