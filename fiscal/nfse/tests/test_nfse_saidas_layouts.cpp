// The ISSDSF (with ISSCampinas and Siat), Giap and Equiplano RPS as the providers write them, whole and with their
// alerts, for a table of records, against the texts kept in data/saidas_layouts.txt: these writers share their
// element lists with the older generation's, and a change to that list must not move a byte here. The RPS and a
// returned note read back, the record as its INI, against data/leituras_layouts.txt likewise.
#include "fiscal/base/tests/LayoutsNFSeTeste.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/tests/CidadesTeste.h"
#include "platform/xml/XmlDocument.h"

#include <functional>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;

// Runs a table of cases against a table of cities and gathers the results in one long string,
// which ConfereComGuardado compares with the kept text; the order of both tables is therefore part
// of what is expected. One test keeps the XML and alerts of each writer, another keeps the INI of
// what is read back, and a third checks how telephone numbers are split. For each pair the city is
// chosen, the note list is cleared, a new note gets its shared fields, the case changes it and
// only then is the XML made. That order lets a case override or wipe the shared values.
const QString kNs = QStringLiteral("Versao=1.00\nHomNameSpace=http://layouts.teste/ns\nProNameSpace=http://layouts.teste/ns");

// The position matters: the reading test takes entries 0 and 2 and the telephone test takes entry
// 0, so inserting a city before them changes what those tests cover. Giap appears twice, once
// plain and once with Aliquota4Casas.
const Cidade kCidades[] = {
    {.nome = "ISSDSF", .provedor = "ISSDSF", .classe = "TZUDaNFSeProviderISSDSF", .extra = kNs},
    {.nome = "ISSCampinas", .provedor = "ISSCampinas", .classe = "TZUDaNFSeProviderISSCampinas", .extra = kNs},
    {.nome = "Siat", .provedor = "Siat", .classe = "TZUDaNFSeProviderSiat", .extra = kNs},
    {.nome = "Giap", .provedor = "Giap", .classe = "TZUDaNFSeProviderGiap", .extra = QStringLiteral("Versao=1.00")},
    {.nome = "Giap", .provedor = "Giap", .classe = "TZUDaNFSeProviderGiap",
     .extra = QStringLiteral("Versao=1.00\nParams=Aliquota4Casas:1")},
    {.nome = "Equiplano", .provedor = "Equiplano", .classe = "TZUDaNFSeProviderEquiplano",
     .extra = QStringLiteral("Params=CodigoCidade:77\nHomNameSpace=http://layouts.teste/esnfs\n"
                             "ProNameSpace=http://layouts.teste/esnfs")},
};

// prepara changes the record after the test has filled it and before the XML is made. An empty
// function leaves the shared values as they are.
struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> prepara;
};

// Adds two items with equal amounts. The first has no service code and is taxable; the second has
// code 14.01 and is not.
void itens(TNFSe& n)
{
    for (int k = 0; k < 2; ++k) {
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        i.Descricao = k == 0 ? QStringLiteral("Revisao") : QStringLiteral("Pecas");
        i.CodServ = k == 0 ? QString() : QStringLiteral("14.01");
        i.Quantidade = Decimal::parse(QStringLiteral("1.5"));
        i.ValorUnitario = Decimal::parse(QStringLiteral("10.1234"));
        // The amounts agree once rounded to cents: 1.5 x 10.1234 is 15.1851, given as 15.19, and
        // 2.5% of 15.19 is 0.37975, given as 0.38 in ValorISS.
        i.ValorTotal = Decimal::parse(QStringLiteral("15.19"));
        i.Aliquota = Decimal::parse(QStringLiteral("2.5"));
        i.BaseCalculo = i.ValorTotal;
        i.ValorISS = Decimal::parse(QStringLiteral("0.38"));
        i.Tributavel = k == 0 ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    }
}

// The last case replaces the whole record, shared fields included, so the writers run on a default
// TNFSe. Names go into the headings of the kept text, so renaming or reordering cases changes it.
const Caso kCasos[] = {
    {"base", [](TNFSe&) {}},
    {"cancelado e substituto",
     [](TNFSe& n) {
         n.StatusRps = TStatusRPS::srCancelado;
         n.MotivoCancelamento = QStringLiteral("Valor errado");
         n.RpsSubstituido.Numero = QStringLiteral("44");
         n.Numero = QStringLiteral("301");
         n.CodigoVerificacao = QStringLiteral("CV301");
         n.Link = QStringLiteral("https://nota.teste/v?n=301&c=CV301");
         n.NumeroLote = QStringLiteral("9");
     }},
    {"deducoes, itens e retencoes",
     [](TNFSe& n) {
         TValores& v = n.Servico.Valores;
         v.IssRetido = TnfseSituacaoTributaria::stRetencao;
         v.ValorIssRetido = Decimal::parse(QStringLiteral("5.03"));
         // Equals the ValorDeduzir of the first deduction below. The second deduction is given as
         // a percentage and carries no amount.
         v.ValorDeducoes = Decimal::parse(QStringLiteral("123456.78"));
         v.ValorPis = Decimal::parse(QStringLiteral("0.65"));
         v.AliquotaPis = Decimal::parse(QStringLiteral("0.65"));
         v.ValorLiquidoNfse = Decimal::parse(QStringLiteral("94.82"));
         v.JustificativaDeducao = QStringLiteral("Materiais");
         v.DescontoIncondicionado = Decimal::parse(QStringLiteral("1.5"));
         v.dsImpostos = QStringLiteral("Tributos aproximados");
         n.Servico.ItemListaServico = QStringLiteral("07.02");
         n.Servico.CodigoNBS = QStringLiteral("114021000");
         n.Intermediario.Identificacao.CpfCnpj = QStringLiteral("11.222.333/0001-81");
         n.Tomador.IdentificacaoTomador.DocEstrangeiro = QStringLiteral("P-778");
         n.Tomador.IdentificacaoTomador.InscricaoEstadual = QStringLiteral("110.042.490.114");
         n.Tomador.IdentificacaoTomador.InscricaoMunicipal = QStringLiteral("5566");
         n.ConstrucaoCivil.Endereco.CodigoMunicipio = QStringLiteral("778899");
         n.ConstrucaoCivil.CodigoObra = QStringLiteral("12");
         TDeducaoCollectionItem& d = n.Servico.Deducao.New();
         // The two deductions take the two paths of DeducaoPor: by value, with the document it
         // refers to, and by percentage, with no such document.
         d.DeducaoPor = TDeducaoPor::dpValor;
         d.TipoDeducao = TTipoDeducao::tdMateriais;
         d.CpfCnpjReferencia = QStringLiteral("11.222.333/0001-81");
         d.NumeroNFReferencia = QStringLiteral("77");
         d.ValorTotalReferencia = Decimal::parse(QStringLiteral("200"));
         d.ValorDeduzir = Decimal::parse(QStringLiteral("123456.78"));
         TDeducaoCollectionItem& p = n.Servico.Deducao.New();
         p.DeducaoPor = TDeducaoPor::dpPercentual;
         p.TipoDeducao = TTipoDeducao::tdVeiculacao;
         p.PercentualDeduzir = Decimal::parse(QStringLiteral("10"));
         itens(n);
     }},
    {"longos e sem municipio",
     [](TNFSe& n) {
         n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = QStringLiteral("123456789012");
         n.Tomador.RazaoSocial = QString(130, QLatin1Char('R'));
         n.Tomador.Contato.Email = QString(70, QLatin1Char('e'));
         n.Tomador.Contato.Telefone = QStringLiteral("011 3333-4444");
         n.Tomador.Endereco.CodigoMunicipio.clear();
         // Letters where a municipality code is expected, together with a Tomador whose code is
         // cleared, so neither gives the writer a usable number.
         n.Servico.CodigoMunicipio = QStringLiteral("abc");
         n.Servico.ItemListaServico = QStringLiteral("1");
         // Sixteen digits: too large for a 32-bit integer, though it fits in 64 bits.
         n.IdentificacaoRps.Numero = QStringLiteral("1234567890123456");
     }},
    {"estrangeiro e servico nacional",
     [](TNFSe& n) {
         n.Tomador.Endereco.CodigoMunicipio = QStringLiteral("9999999");
         n.Tomador.Endereco.xMunicipio = QStringLiteral("Buenos Aires");
         n.Tomador.Endereco.xPais = QStringLiteral("Argentina");
         n.Tomador.IdentificacaoTomador.DocEstrangeiro = QStringLiteral("AR-1");
         // Removes the telephone that CadaDocumentoComoEstaGuardado sets just before it calls the
         // case.
         n.Tomador.Contato.Telefone.clear();
         n.Servico.CodigoServicoNacional = QStringLiteral("010701");
         n.Servico.CodigoNBS = QStringLiteral("114021000");
         n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = QStringLiteral("000001");
         n.IBSCBS.cIndOp = QStringLiteral("100301");
     }},
    {"vazio", [](TNFSe& n) { n = TNFSe(); }},
};

// Adds nothing to CidadeTeste; it gives the tests below their own suite name.
class SaidasLayouts : public CidadeTeste {};


// The record's INI without the moment it was read.
QString ini(TNotaFiscal& n)
{
    // Split into lines so that the one holding the time of reading can be dropped. It changes on
    // each run, and the kept text would never match.
    QStringList linhas = n.GerarNFSeIni().split(QLatin1Char('\n'));
    linhas.removeIf([](const QString& l) { return l.startsWith(QLatin1String("dhRecebimento=")); });
    // The retentions and rates the INI does not carry.
    const TValores& v = n.NFSe().Servico.Valores;
    // The values are joined without names, so only their position tells them apart: the first is
    // Aliquota and the last ValorDeducoes. Changing the order or the list changes the kept text.
    QStringList valores;
    for (const Decimal* d : {&v.Aliquota, &v.ValorPis, &v.ValorCofins, &v.ValorInss, &v.ValorIr, &v.ValorCsll, &v.AliquotaPis,
                             &v.AliquotaCofins, &v.AliquotaInss, &v.AliquotaIr, &v.AliquotaCsll, &v.ValorDeducoes})
        valores << d->toString();
    linhas << QStringLiteral("valores=") + valores.join(QLatin1Char('|'));
    return linhas.join(QLatin1Char('\n'));
}

// Writes each case, reads that XML into a second note and keeps the INI of the second one, so a
// value lost on the way shows in the text. Two cities with six cases and one returned note each
// give 14 blocks.
TEST_F(SaidasLayouts, CadaLeituraComoEstaGuardada)
{
    QString agora;
    for (const Cidade& c : {kCidades[0], kCidades[2]}) {
        escolher(c);
        for (const Caso& k : kCasos) {
            nfse.NotasFiscais().Clear();
            TNotaFiscal& n = novaNota(QStringLiteral("45"));
            // Set before the case runs, so that the case can still change it, and the empty case
            // wipes it.
            n.NFSe().DataEmissaoRps = n.NFSe().DataEmissao;
            k.prepara(n.NFSe());
            const QString xml = n.GerarXML();
            // The XML is already held as a string when the second note is added, so the reading
            // depends on that text alone and not on the record it came from.
            TNotaFiscal& lida = nfse.NotasFiscais().New();
            lida.LerXML(xml);
            agora += QStringLiteral("### %1 / %2\n%3\n").arg(QLatin1String(c.nome), QLatin1String(k.nome), ini(lida));
        }
        nfse.NotasFiscais().Clear();
        TNotaFiscal& nota = nfse.NotasFiscais().New();
        // A fixed returned note, not one written here, so this part does not depend on the RPS
        // writer.
        nota.LerXML(QLatin1String(fiscal::kNotaDSFTeste));
        agora += QStringLiteral("### %1 / nota\n%2\n").arg(QLatin1String(c.nome), ini(nota));
    }
    // An RPS without its due and payment dates reads them as today: the kept text holds the day as {hoje}.
    for (const QDate& hoje : {QDate::currentDate(), QDateTime::currentDateTimeUtc().date()})
        agora.replace(hoje.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("{hoje}"));
    // The comparison has to come after the replacement of the dates; otherwise the text would
    // match only on the day it was stored.
    ConfereComGuardado(agora, QStringLiteral("fiscal/nfse/tests/data/leituras_layouts.txt"));
}

// A mobile number goes as its two-digit area code and its nine digits, not as a code of three that takes the
// number's first digit.
TEST_F(SaidasLayouts, CelularComDddDeDoisDigitosENoveNoNumero)
{
    escolher(kCidades[0]);
    TNotaFiscal& n = novaNota(QStringLiteral("45"));
    n.NFSe().DataEmissaoRps = n.NFSe().DataEmissao;
    // One number is formatted and the other is bare digits; both must split the same way.
    // 11987654321 has eleven digits: 11 is the area code and 987654321 the number.
    n.NFSe().Prestador.Contato.Telefone = QStringLiteral("(19) 99876-5432");
    n.NFSe().Tomador.Contato.Telefone = QStringLiteral("11987654321");
    documento = XmlDocument::parse(n.GerarXML());
    EXPECT_EQ(textoEm(documento.root(), "DDDPrestador"), QStringLiteral("19"));
    EXPECT_EQ(textoEm(documento.root(), "TelefonePrestador"), QStringLiteral("998765432"));
    EXPECT_EQ(textoEm(documento.root(), "DDDTomador"), QStringLiteral("11"));
    EXPECT_EQ(textoEm(documento.root(), "TelefoneTomador"), QStringLiteral("987654321"));
    // A correct split must also leave no alert that mentions the telephone.
    EXPECT_FALSE(n.Alertas().contains(QStringLiteral("Telefone"))) << n.Alertas().toStdString();
}

// Six cities and six cases give 36 documents, each kept with its heading, its XML and, after an
// exclamation mark, its alerts.
TEST_F(SaidasLayouts, CadaDocumentoComoEstaGuardado)
{
    QString agora;
    for (const Cidade& c : kCidades) {
        escolher(c);
        for (const Caso& k : kCasos) {
            nfse.NotasFiscais().Clear();
            TNotaFiscal& n = novaNota(QStringLiteral("45"));
            TNFSe& r = n.NFSe();
            r.DataEmissaoRps = r.DataEmissao;
            r.Servico.Tributacao = TTributacao::ttTributavel;
            r.Prestador.RazaoSocial = QStringLiteral("Oficina Modelo");
            // A number of eight digits for the Prestador and one of nine for the Tomador below, so
            // both lengths pass through each writer.
            r.Prestador.Contato.Telefone = QStringLiteral("(19) 3232-4545");
            r.Prestador.Endereco.xMunicipio = QStringLiteral("Campinas");
            r.Servico.Endereco.Bairro = QStringLiteral("Centro");
            r.Servico.Endereco.xMunicipio = QStringLiteral("Campinas");
            r.OutrasInformacoes = QStringLiteral("Garantia de 90 dias");
            r.Tomador.Endereco.xPais = QStringLiteral("Brasil");
            r.Tomador.Contato.Telefone = QStringLiteral("(11) 98765-4321");
            // Runs after the shared fields are set; called earlier, its changes to the same fields
            // would be lost.
            k.prepara(r);
            const QString xml = n.GerarXML();
            // The heading includes the second line of extra, which tells the two Giap entries
            // apart: the plain one has no second line and gives an empty text, the other gives
            // Params=Aliquota4Casas:1. Passing the strings to one arg call replaces them in a
            // single pass, so a percent mark inside the XML is not taken for a placeholder.
            agora += QStringLiteral("### %1 %2 / %3\n%4\n! %5\n")
                         .arg(QLatin1String(c.nome), c.extra.section(QLatin1Char('\n'), 1, 1), QLatin1String(k.nome), xml,
                              n.Alertas());
        }
    }
    ConfereComGuardado(agora, QStringLiteral("fiscal/nfse/tests/data/saidas_layouts.txt"));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
