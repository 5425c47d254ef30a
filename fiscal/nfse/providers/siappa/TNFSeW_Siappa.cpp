/*
 * Writes one RPS as a flat record: a single root whose children are all text or two-decimal
 * fields, added in the order of the calls. The issuer's credentials travel inside the record,
 * beside the customer and the service. Before writing, GerarXml derives the values that the note
 * does not hold directly, such as the kind of person, the place of withholding and the description
 * with its line breaks replaced. Two local helpers pass each field to Campo with its size limits
 * and occurrence.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/siappa/TNFSeSiappa.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

bool TNFSeW_Siappa::GerarXml()
{
    Configuracao();
    // Emptied at the start so that alerts of a note written earlier do not mix with those of this
    // one.
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    // The identifier is the bare RPS number, with neither prefix nor series.
    FNFSe.InfID.ID = FNFSe.IdentificacaoRps.Numero;
    XmlNode raiz = FDocument->createElement(QStringLiteral("Sdt_ws_001_in_gera_nfse_token"));
    FDocument->setRoot(raiz);
    const TNFSe& n = FNFSe;
    const TDadosTomador& t = n.Tomador;
    const TDadosServico& s = n.Servico;
    const QString tomador = Digitos(t.IdentificacaoTomador.CpfCnpj);
    const QString& municipioPrestador = n.Prestador.Endereco.CodigoMunicipio;
    // "S" when the deciding municipality is the provider's own. The service's code decides if it
    // has seven characters, the length of an IBGE code; otherwise the customer's does. With
    // provider 3550308, a service in 3550308 gives "S"; with an empty service code and a customer
    // in 3304557 it gives "N".
    const QString retencao = s.CodigoMunicipio.size() == 7 ? (s.CodigoMunicipio == municipioPrestador ? QStringLiteral("S") : QStringLiteral("N"))
                             : t.Endereco.CodigoMunicipio == municipioPrestador ? QStringLiteral("S")
                                                                                : QStringLiteral("N");
    const auto texto = [&](const char* tag, int min, int max, int ocorrencia, const QString& valor) {
        Campo(raiz, T::tcStr, QString::fromLatin1(tag), min, max, ocorrencia, valor);
    };
    const auto valor = [&](const char* tag, int max, int ocorrencia, const Decimal& d) {
        Campo(raiz, T::tcDe2, QString::fromLatin1(tag), 1, max, ocorrencia, qv(d));
    };
    // A copy, so the note keeps its own line breaks and can be written again.
    QString discriminacao = s.Discriminacao;
    if (!Opcoes().QuebraLinha.isEmpty())
        discriminacao.replace(Opcoes().QuebraLinha, FpAOwner.ConfigGeral().QuebradeLinha);

    texto("ws_001_in_prest_insc_seq", 1, 8, 1, Usuario);
    texto("ws_001_in_prest_cnpj", 14, 14, 1, Digitos(n.Prestador.IdentificacaoPrestador.CpfCnpj));
    texto("ws_001_in_prest_ws_senha", 1, 20, 1, Senha);
    texto("ws_001_in_prest_ws_token", 1, 20, 1, ChaveAutoriz);
    // A CPF has 11 digits and a CNPJ 14, so fewer than 12 means an individual. A customer without
    // a document also falls under "F".
    texto("ws_001_in_tom_nat", 1, 1, 1, tomador.size() < 12 ? QStringLiteral("F") : QStringLiteral("J"));
    texto("ws_001_in_tom_cpf_cnpj", 11, 14, 1, tomador);
    texto("ws_001_in_tom_nome_rso", 1, 50, 1, t.RazaoSocial);
    texto("ws_001_in_tom_end_log_tip", 1, 3, 1, t.Endereco.TipoLogradouro);
    texto("ws_001_in_tom_end_log_des", 1, 50, 1, t.Endereco.Endereco);
    texto("ws_001_in_tom_end_nro", 1, 5, 1, t.Endereco.Numero);
    texto("ws_001_in_tom_end_compl", 1, 20, 1, t.Endereco.Complemento);
    texto("ws_001_in_tom_end_bairro", 1, 20, 1, t.Endereco.Bairro);
    texto("ws_001_in_tom_end_cidade", 1, 50, 1, t.Endereco.xMunicipio);
    texto("ws_001_in_tom_end_uf", 2, 2, 1, t.Endereco.UF);
    texto("ws_001_in_tom_end_cep", 8, 8, 1, t.Endereco.CEP);
    // Occurrence 0 here, unlike the other customer fields; the e-mail option further down is set
    // to "N" when this is empty.
    texto("ws_001_in_tom_e_mail", 1, 100, 0, t.Contato.Email);
    texto("ws_001_in_nfse_cod_atividade", 1, 4, 1, s.ItemListaServico);
    // The summary is mandatory, so a note without additional information gets a fixed text
    // pointing to the detailed description.
    texto("ws_001_in_nfse_desc_resumida", 1, 100, 1, n.OutrasInformacoes.isEmpty() ? QStringLiteral("VIDE DESCRICAO DETALHADA") : n.OutrasInformacoes);
    texto("ws_001_in_nfse_desc_detalhada", 1, 1000, 1, discriminacao);
    valor("ws_001_in_nfse_valor_bruto", 18, 1, s.Valores.ValorServicos);
    valor("ws_001_in_nfse_valor_deducoes", 18, 0, s.Valores.ValorDeducoes);
    texto("ws_001_in_nfse_local_retencao", 1, 1, 1, retencao);
    // The rate is passed on just for "N"; with "S" a zero takes its place, whatever rate the note
    // holds.
    valor("ws_001_in_nfse_aliquota_aplicada", 8, 0, retencao == u"N" ? s.Valores.Aliquota : Decimal());
    texto("ws_001_in_nfse_opcao_envio_e_mail", 1, 1, 1, t.Contato.Email.isEmpty() ? QStringLiteral("N") : QStringLiteral("S"));
    // Only production sends "D"; any other environment sends "T".
    texto("ws_001_in_opcao_execucao", 1, 1, 1,
          Ambiente == TZUDaTipoAmbiente::taProducao ? QStringLiteral("D") : QStringLiteral("T"));
    return true;
}

} // namespace kiv::fiscal::nfse
