#!/usr/bin/env python3
"""Writes fiscal/nfse-legacy/TabelasLegado.cpp, the constant tables of the older service-invoice
generation, from the project's data files (read, never copied):

- fiscal/nfse/data/lista-servicos.tsv: the federal service list, for the descriptions by sub-item;
- fiscal/base/data/ibge-municipios.tsv: the IBGE municipalities, for the "Name/UF" texts;
- fiscal/nfse/data/siafi-municipios.tsv: the TOM (SIAFI) code of each municipality.

The older generation's tables are frozen: the sub-items it knows, the municipalities it names and the
TOM codes it gives are fixed below where the data files moved on since; every count is checked.

Run from anywhere: python3 fiscal/nfse-legacy/data/gera_tabelas.py
"""
import csv
import os
import re
import sys
import unicodedata

AQUI = os.path.dirname(os.path.abspath(__file__))
PASTA = os.path.dirname(AQUI)
RAIZ = os.path.dirname(os.path.dirname(PASTA))
LISTA = os.path.join(RAIZ, 'fiscal', 'nfse', 'data', 'lista-servicos.tsv')
IBGE = os.path.join(RAIZ, 'fiscal', 'base', 'data', 'ibge-municipios.tsv')
SIAFI = os.path.join(RAIZ, 'fiscal', 'nfse', 'data', 'siafi-municipios.tsv')
SAIDA = os.path.join(PASTA, 'TabelasLegado.cpp')

# Sub-items the older list knows (item * 100 + sub-item); 11.05 came later and is not among them.
FAIXAS = [(101, 109), (201, 201), (301, 305), (401, 423), (501, 509), (601, 606), (701, 722), (801, 802),
          (901, 903), (1001, 1010), (1101, 1104), (1201, 1217), (1301, 1305), (1401, 1414), (1501, 1518),
          (1601, 1602), (1701, 1725), (1801, 1801), (1901, 1901), (2001, 2003), (2101, 2101), (2201, 2201),
          (2301, 2301), (2401, 2401), (2501, 2505), (2601, 2601), (2701, 2701)] + \
         [(k, k) for k in range(2801, 4002, 100)]
# Rows whose text is the older table's own wording, or that are not sub-items of the law at all.
SERVICOS_PROPRIOS = {
    709: 'Varricao, coleta, remocao, incineracao, tratamento, reciclagem, separacao e destinacao final de lixo, '
         'rejeitos e outros residuos Quaisquer. a) reciclagem b) demais casos.',
    1102: 'Vigilancia, seguranca ou monitoramento de bens, pessoas e semoventes',
    1304: 'Reprografia, Microfilmagem e digitalizacao.',
    1520: 'Engenharia, agronomia, arquitetura, urbanismo e congêneres.',
    1601: 'Servicos de transporte coletivo municipal rodoviario, metroviario, ferroviario e aquaviario de '
          'passageiros.',
    2798: 'Licenciamento ou cessão de direito de uso de programas de computação, inclusive distribuição.',
    4030: 'Medicina e biomedicina',
    6491: 'Fornecimento de mão-de-obra, mesmo em caráter temporário, inclusive de empregados ou trabalhadores, '
          'avulsos ou temporários, contratados pelo prestador de serviço.',
}
TOTAL_SERVICOS = 208

# Codes the older generation does not know (municipalities created or recoded after its tables froze).
SEM_NOME = {1504752, 2206720, 4212650, 4220000, 5101837}
SEM_TOM = SEM_NOME | {4314548}
# Names the older table writes its own way.
NOMES_PROPRIOS = {
    1100130: 'Machadinho Doeste', 1506500: 'Santa Isabel Do Para', 2513653: 'Santarem',
    2919553: 'Luis Eduardo Magalhaes', 3105509: 'Barao De Monte Alto', 3201209: 'Cachoeiro De Itapemirim',
    3515004: 'Embu', 2408409: 'Olho-D Agua Do Borges', 4317103: 'Sant  Ana Do Livramento', 5103361: 'Conquista D Oeste', 5107248: 'Santa Carmem',
}
# Short local codes below the first IBGE code (three cities of Goias and one district of the DF).
ESPECIAIS = [(25300, 'Goiânia/GO'), (28800, 'Trindade/GO'), (33800, 'Aparecida de Goiânia/GO'),
             (530020, 'Brazlandia/DF')]
TOTAL_MUNICIPIOS = 5566
# Porteirão shares 9557 with Portelândia in the source; the older table gives it its own code.
TOM_PROPRIOS = {5218052: '1060'}
# Rows per state of the TOM table, in the order of the look-up.
TOM_POR_ESTADO = {11: 52, 12: 22, 13: 62, 14: 15, 15: 143, 16: 16, 17: 139, 21: 217, 22: 223, 23: 184,
                  24: 167, 25: 223, 26: 185, 27: 102, 28: 75, 29: 417, 31: 853, 32: 78, 33: 92, 35: 645,
                  41: 399, 42: 293, 43: 496, 50: 79, 51: 141, 52: 246, 53: 1}


def falha(msg):
    sys.exit('gera_tabelas.py: ' + msg)


def sem_diacriticos(texto):
    s = ''.join(c for c in unicodedata.normalize('NFKD', texto) if not unicodedata.combining(c))
    return s.replace('\u2013', '-')


def linhas_tsv(caminho):
    with open(caminho, encoding='utf-8', newline='') as f:
        yield from csv.DictReader(f, delimiter='\t', quoting=csv.QUOTE_NONE)


def servicos():
    chaves = [k for a, b in FAIXAS for k in range(a, b + 1)]
    lei = {}
    for row in linhas_tsv(LISTA):
        if re.fullmatch(r'\d\d\.\d\d', row['codigo']):
            lei[int(row['codigo'].replace('.', ''))] = sem_diacriticos(row['descricao'].strip())
    tabela = {}
    for k in chaves:
        if k not in lei:
            falha('sub-item %d ausente de %s' % (k, LISTA))
        tabela[k] = lei[k]
    tabela.update(SERVICOS_PROPRIOS)
    if len(tabela) != TOTAL_SERVICOS:
        falha('%d serviços, esperados %d' % (len(tabela), TOTAL_SERVICOS))
    return sorted(tabela.items())


def nome_legado(nome):
    """The older writing of a name: no diacritics, apostrophes as blanks, every word capitalised."""
    s = sem_diacriticos(nome.strip()).replace("'", ' ')
    s = re.sub(r'[A-Za-z]+', lambda m: m.group(0)[0].upper() + m.group(0)[1:].lower(), s)
    if not re.fullmatch(r'[A-Za-z]+([ -][A-Za-z]+)*', s):
        falha('nome fora da regra: %r' % nome)
    return s


def municipios():
    nomes, tom = {}, {}
    for row in linhas_tsv(IBGE):
        ibge = int(row['code'])
        if ibge in SEM_NOME:
            continue
        uf = row['uf'].strip()
        nome = NOMES_PROPRIOS.get(ibge) or nome_legado(row['name'])
        nomes[ibge] = nome + '/' + uf
    if len(nomes) != TOTAL_MUNICIPIOS or len(set(nomes.values())) != len(nomes):
        falha('%d nomes (esperados %d) ou nomes repetidos' % (len(nomes), TOTAL_MUNICIPIOS))
    for row in linhas_tsv(SIAFI):
        ibge = int(row['ibge'])
        if ibge in SEM_TOM:
            continue
        codigo = TOM_PROPRIOS.get(ibge, row['siafi'])
        if not re.fullmatch(r'\d{4}', codigo) or codigo == '0000':
            falha('código TOM inválido: %r' % row)
        if ibge not in nomes:
            falha('código TOM de município sem nome: %d' % ibge)
        tom[ibge] = codigo
    if set(tom) != set(nomes) - {4314548}:
        falha('os códigos TOM não cobrem os municípios')
    if len(set(tom.values())) != len(tom):
        falha('código TOM repetido')
    por_estado = {}
    for ibge in tom:
        por_estado[ibge // 100000] = por_estado.get(ibge // 100000, 0) + 1
    if por_estado != TOM_POR_ESTADO:
        falha('contagem por estado do TOM: %r' % por_estado)
    todos = dict(nomes)
    todos.update(ESPECIAIS)
    return sorted(todos.items()), sorted(tom.items())


def literal(texto):
    return '"' + texto.replace('\\', '\\\\').replace('"', '\\"') + '"'


def main():
    lista = servicos()
    nomes, tom = municipios()
    with open(SAIDA, 'w', encoding='utf-8', newline='\n') as f:
        f.write('// Generated by fiscal/nfse-legacy/data/gera_tabelas.py from the service list and the municipality\n')
        f.write('// files of fiscal/nfse/data and fiscal/base/data; do not edit.\n')
        f.write('#include "fiscal/nfse-legacy/TabelasLegado_p.h"\n\n')
        f.write('namespace kiv::fiscal::nfselegado::tabelas {\n\n')
        f.write('const Servico kServicos[kTotalServicos] = {\n')
        for k, d in lista:
            f.write('    {%d, %s},\n' % (k, literal(d)))
        f.write('};\n\nconst Municipio kMunicipios[kTotalMunicipios] = {\n')
        for k, n in nomes:
            f.write('    {%d, %s},\n' % (k, literal(n)))
        f.write('};\n\nconst ParTom kTom[kTotalTom] = {\n')
        for k, t in tom:
            f.write('    {%d, %d},\n' % (k, int(t)))
        f.write('};\n\n} // namespace kiv::fiscal::nfselegado::tabelas\n')
    print('%d serviços, %d municípios, %d códigos TOM' % (len(lista), len(nomes), len(tom)))


if __name__ == '__main__':
    main()
