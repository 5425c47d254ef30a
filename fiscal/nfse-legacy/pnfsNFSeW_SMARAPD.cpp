/*
 * Writes one invoice as an "nfd" record inside a "tbnfd" root, with a comma as the decimal sign.
 * GerarXml sets up the shared Gerador, meaning its decimal sign and prefix, before anything is
 * written, and GerarNfd then lays out the fields, calling GerarTomador, GerarListas and
 * GerarTributos at the points where their elements belong. Those three write no enclosing group
 * for the customer or the taxes; their fields sit directly in "nfd", so the sequence of calls
 * fixes the sequence of fields.
 */
#include "fiscal/nfse-legacy/pnfsNFSeW_SMARAPD.h"

#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using pnfsNFSeW::Digitos;

using pnfsNFSeW::moeda;

} // namespace

// The fourth argument is the minimum and the fifth the occurrence, the reverse of the method of
// the same name in TNFSeW_Infisc. Here `Texto(tag, 60, v, 0)` allows an empty value; calls copied
// between the two classes change meaning.
void TNFSeW_SMARAPD::Texto(const char* tag, int max, const QString& valor, int min, int ocorrencia)
{
    Gerador.wCampo(T::tcStr, "", tag, min, max, ocorrencia, valor);
}

bool TNFSeW_SMARAPD::GerarXml()
{
    Iniciar();
    TNFSe& n = *NFSe;
    // Has to be set before the first amount, since GerarTributos also reads it back to format a
    // total by hand.
    Gerador.Opcoes.DecimalChar = QLatin1Char(',');
    Atributo.clear();
    // The root opens and closes with the same prefix; what it holds has none.
    Gerador.Prefixo = Prefixo4;
    Gerador.wGrupo(QStringLiteral("tbnfd"));
    // RPS "45" of series "B" gives the id "45B".
    n.InfID.ID = Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
    Gerador.Prefixo.clear();
    GerarNfd();
    Gerador.Prefixo = Prefixo4;
    Gerador.wGrupo(QStringLiteral("/tbnfd"));
    Gerador.Prefixo.clear();
    return Concluir();
}

void TNFSeW_SMARAPD::GerarNfd()
{
    const TNFSe& n = *NFSe;
    Gerador.wGrupo(QStringLiteral("nfd"));
    Texto("numeronfd", 12, QStringLiteral("0"));
    Texto("codseriedocumento", 12, n.IdentificacaoRps.Serie);
    Texto("codnaturezaoperacao", 12, pnfsConversao::NaturezaOperacaoToStr(n.NaturezaOperacao));
    Texto("codigocidade", 12, QStringLiteral("3"));
    Texto("inscricaomunicipalemissor", 11, n.Prestador.InscricaoMunicipal);
    Gerador.wCampo(T::tcDatVcto, "", "dataemissao", 1, 21, 1, pnfsNFSeW::DataHoraDe(n.DataEmissao));
    GerarTomador();
    Texto("observacao", 500, n.OutrasInformacoes, 0);
    GerarListas();
    // A service without a carrier is the rule: its fields are written empty rather than failing the document.
    Texto("razaotransportadora", 255, n.Transportadora.xNomeTrans, 0);
    Texto("cpfcnpjtransportadora", 20, Digitos(n.Transportadora.xCpfCnpjTrans), 0);
    Texto("enderecotransportadora", 255, n.Transportadora.xEndTrans, 0);
    Texto("tipofrete", 255, QStringLiteral("2"));
    Texto("quantidade", 255, QString(), 0);
    Texto("especie", 255, QString(), 0);
    Texto("pesoliquido", 255, QStringLiteral("0"));
    Texto("pesobruto", 255, QStringLiteral("0"));
    GerarTributos();
    const TIdentificacaoRps& r = n.IdentificacaoRps;
    // The two municipality codes are compared as plain text, so both must be stored in the same
    // form, for example both as seven bare digits.
    Texto("tributadonomunicipio", 5,
          n.Tomador.Endereco.CodigoMunicipio == n.PrestadorServico.Endereco.CodigoMunicipio ? QStringLiteral("true")
                                                                                            : QStringLiteral("false"));
    // Sized for any RPS number: two characters would fail every RPS past the 99th.
    Texto("numerort", 15, r.Numero);
    Texto("codigoseriert", 2, QStringLiteral("17"));
    Gerador.wCampo(T::tcDatVcto, "", "dataemissaort", 1, 21, 1, pnfsNFSeW::DataHoraDe(n.DataEmissaoRps));
    // Without a period of competence the element is left out altogether, unlike the optional
    // fields above, which are written empty.
    if (!n.Competencia.isEmpty())
        Texto("fatorgerador", 21, n.Competencia);
    Gerador.wGrupo(QStringLiteral("/nfd"));
}

void TNFSeW_SMARAPD::GerarTomador()
{
    const TDadosTomador& t = NFSe->Tomador;
    const TEndereco& e = t.Endereco;
    const QString documento = Digitos(t.IdentificacaoTomador.CpfCnpj);
    // This municipality code marks a customer abroad. It decides where the city's name comes from,
    // and the person type "O".
    const bool estrangeiro = e.CodigoMunicipio == QLatin1String("9999999");
    Texto("razaotomador", 120, t.RazaoSocial);
    Texto("tppessoa", 120, documento.size() == 11 ? QStringLiteral("F") : QStringLiteral("J"));
    if (estrangeiro)
        Texto("tppessoa", 120, QStringLiteral("O"));
    Texto("nomefantasiatomador", 120, t.RazaoSocial);
    Texto("enderecotomador", 50, e.Endereco);
    Texto("numeroendereco", 50, e.Numero);
    // A foreign customer keeps the city name as typed. For a Brazilian one the typed name is
    // replaced by the table's name for the code, so a wrong spelling on the invoice does not reach
    // the XML.
    QString cidade = e.xMunicipio;
    if (!estrangeiro) {
        // A code that is no number is a municipality not found, never another town's name.
        bool ok = false;
        const int ibge = e.CodigoMunicipio.trimmed().toInt(&ok);
        cidade = ok ? pnfsConversao::CodIBGEToCidade(ibge) : QString();
    }
    Texto("cidadetomador", 50, cidade);
    Texto("estadotomador", 50, e.UF);
    // What a valid customer may lack is written empty rather than failing the document.
    Texto("paistomador", 50, e.xPais, 0);
    Texto("fonetomador", 60, t.Contato.Telefone, 0);
    Texto("faxtomador", 60, QString(), 0);
    Texto("ceptomador", 8, Digitos(e.CEP));
    Texto("bairrotomador", 50, e.Bairro, 0);
    Texto("emailtomador", 60, t.Contato.Email, 0);
    Texto("cpfcnpjtomador", 14, documento);
    Texto("inscricaoestadualtomador", 14, Digitos(t.IdentificacaoTomador.InscricaoEstadual), 0);
    Texto("inscricaomunicipaltomador", 14, Digitos(t.IdentificacaoTomador.InscricaoMunicipal), 0);
}

void TNFSeW_SMARAPD::GerarListas()
{
    const TNFSe& n = *NFSe;
    // The group is opened and closed even without instalments, so an invoice paid at once carries
    // an empty "tbfatura". The services below are handled the same way.
    Gerador.wGrupo(QStringLiteral("tbfatura"));
    for (int i = 0; i < n.CondicaoPagamento.Parcelas.Count(); ++i) {
        const TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.Items(i);
        Gerador.wGrupo(QStringLiteral("fatura"));
        Texto("numfatura", 12, QString::number(p.Parcela));
        Gerador.wCampo(T::tcDatVcto, "", "vencimentofatura", 1, 12, 1, pnfsNFSeW::DataHoraDe(p.DataVencimento));
        Gerador.wCampo(T::tcDe2, "", "valorfatura", 1, 12, 1, moeda(p.Valor));
        Gerador.wGrupo(QStringLiteral("/fatura"));
    }
    Gerador.wGrupo(QStringLiteral("/tbfatura"));
    // Withholding is a property of the whole service, so each line repeats the same true or false.
    const bool retido = n.Servico.Valores.IssRetido == TnfseSituacaoTributaria::stRetencao;
    Gerador.wGrupo(QStringLiteral("tbservico"));
    for (int i = 0; i < n.Servico.ItemServico.Count(); ++i) {
        const TItemServicoCollectionItem& it = n.Servico.ItemServico.Items(i);
        Gerador.wGrupo(QStringLiteral("servico"));
        Gerador.wCampo(T::tcDe2, "", "quantidade", 1, 15, 1, moeda(it.Quantidade));
        Texto("descricao", 255, it.Descricao);
        Texto("codatividade", 20, it.CodLCServ);
        Gerador.wCampo(T::tcDe2, "", "valorunitario", 1, 15, 1, moeda(it.ValorUnitario));
        Gerador.wCampo(T::tcDe2, "", "aliquota", 1, 15, 1, it.Aliquota);
        Texto("impostoretido", 5, retido ? QStringLiteral("true") : QStringLiteral("false"));
        Gerador.wGrupo(QStringLiteral("/servico"));
    }
    Gerador.wGrupo(QStringLiteral("/tbservico"));
}

void TNFSeW_SMARAPD::GerarTributos()
{
    // The five taxes are written in the order listed, zeros included. The list holds pointers, so
    // the amounts are not copied; they point into the invoice, which outlives the loop.
    const TValores& v = NFSe->Servico.Valores;
    // Sized for an amount: a maximum of two characters would fail every document.
    for (const auto& [tag, valor] : std::initializer_list<std::pair<const char*, const Moeda*>>{
             {"pis", &v.ValorPis}, {"cofins", &v.ValorCofins}, {"csll", &v.ValorCsll}, {"irrf", &v.ValorIr},
             {"inss", &v.ValorInss}})
        Gerador.wCampo(T::tcDe2, "", tag, 1, 15, 1, moeda(*valor));
    Texto("descdeducoesconstrucao", 500, v.JustificativaDeducao, 0);
    Gerador.wCampo(T::tcDe2, "", "totaldeducoesconstrucao", 1, 15, 1, moeda(v.ValorDeducoes));
    // Without a positive deduction the reason and the total below are written empty. With one, the
    // total has two decimals rounded half up: 150.5 becomes "150,50".
    const bool deducoes = v.ValorDeducoes > Moeda();
    Texto("descdeducoesconstrucao", 255, deducoes ? v.JustificativaDeducao : QString(), 0);
    // The document's own decimal sign, whatever the workstation's.
    Texto("totaldeducoesconstrucao", 15,
          deducoes ? v.ValorDeducoes.toFixed(2, Gerador.Opcoes.DecimalChar, platform::RoundingMode::HalfUp) : QString(), 0);
}

} // namespace kiv::fiscal::nfselegado
