// The ISSDSF, Siat, CTA, Giap and Equiplano documents of this generation, whole and with their alerts, for a
// table of records, against the texts kept in saidas_layouts.txt: these writers share their element lists with
// the other generation's, and a change to that list must not move a byte here. The ISSDSF and Siat RPS and a
// returned note read back likewise, against leituras_layouts.txt.
#include "fiscal/base/tests/LayoutsNFSeTeste.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <functional>

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using P = TnfseProvedor;

namespace {

// The record every case starts from. Phones and the postal code keep their punctuation and the
// description holds a semicolon, so the stored texts show how each layout treats them. A change
// here alters the expected text of all cases but "vazio".
TNFSe base()
{
    TNFSe n = teste::notaAbrasf();
    n.IdentificacaoRps.Numero = "45";
    n.IdentificacaoRps.Serie = "A";
    n.DataEmissaoRps = teste::dia(2024, 3, 5, 9, 15, 0);
    n.PrestadorServico.RazaoSocial = "Oficina Modelo";
    n.PrestadorServico.Contato.Telefone = "(19) 3232-4545";
    n.PrestadorServico.Endereco.Bairro = "Centro";
    n.PrestadorServico.Endereco.CEP = "13010-000";
    n.PrestadorServico.Endereco.xMunicipio = "Campinas";
    n.Servico.Tributacao = TTributacao::ttTributavel;
    n.Servico.Discriminacao = "Troca de oleo;Filtro";
    n.OutrasInformacoes = "Garantia de 90 dias";
    n.Tomador.Endereco.Bairro = "Vila Nova";
    n.Tomador.Endereco.xPais = "Brasil";
    n.Tomador.Contato.Telefone = "(11) 98765-4321";
    return n;
}

// A named change to a fresh base(). The name goes into the heading of the stored text, so renaming
// a case changes both files.
struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> prepara;
};

// Both tests walk this table in order, so adding, moving or renaming a row means new stored texts
// for the writers and for the readers. The last row discards base() altogether and shows what a
// default record gives.
const Caso kCasos[] = {
    {"base", [](TNFSe&) {}},
    {"cancelado e substituto",
     [](TNFSe& n) {
         // Cancellation and replacement are set together, along with the number, code and link of
         // an issued note, so one document shows the elements for all of them.
         n.Status = TnfseStatusRPS::srCancelado;
         n.MotivoCancelamento = "Valor errado";
         n.RpsSubstituido.Numero = "44";
         n.Numero = "301";
         n.CodigoVerificacao = "CV301";
         n.Link = "https://nota.teste/v?n=301&c=CV301";
     }},
    {"deducoes, itens e retencoes",
     [](TNFSe& n) {
         TValores& v = n.Servico.Valores;
         v.IssRetido = TnfseSituacaoTributaria::stRetencao;
         v.ValorIssRetido = Moeda::parse(u"5.03");
         // A value above a thousand, repeated in ValorDeduzir below, shows in the stored text
         // whether a layout adds a thousands separator.
         v.ValorDeducoes = Moeda::parse(u"123456.78");
         v.ValorPis = Moeda::parse(u"0.65");
         v.AliquotaPis = 0.65;
         v.ValorLiquidoNfse = Moeda::parse(u"94.82");
         v.JustificativaDeducao = "Materiais";
         v.DescontoIncondicionado = Moeda::parse(u"1.5");
         n.Servico.ItemListaServico = "07.02";
         n.IntermediarioServico.CpfCnpj = "11.222.333/0001-81";
         n.Tomador.IdentificacaoTomador.DocTomadorEstrangeiro = "P-778";
         n.Tomador.IdentificacaoTomador.InscricaoEstadual = "110.042.490.114";
         n.Tomador.IdentificacaoTomador.InscricaoMunicipal = "5566";
         // The first deduction is by value and names its reference document. The second, by
         // percentage, sets neither document nor amounts, so both forms and their empty fields are
         // covered.
         auto& d = n.Servico.Deducao.New();
         d.DeducaoPor = TnfseDeducaoPor::dpValor;
         d.TipoDeducao = TnfseTipoDeducao::tdMateriais;
         d.CpfCnpjReferencia = "11.222.333/0001-81";
         d.NumeroNFReferencia = "77";
         d.ValorTotalReferencia = Moeda::parse(u"200");
         d.ValorDeduzir = Moeda::parse(u"123456.78");
         auto& p = n.Servico.Deducao.New();
         p.DeducaoPor = TnfseDeducaoPor::dpPercentual;
         p.TipoDeducao = TnfseTipoDeducao::tdSubEmpreitada;
         p.PercentualDeduzir = Moeda::parse(u"10");
         // The two items differ where a writer may branch: the first has no service code and is
         // taxable, the second has code 14.01 and is not. Their amounts agree: 1.5 x 10.1234 =
         // 15.1851, stored as 15.19, and 2.5% of that is 0.38.
         for (int k = 0; k < 2; ++k) {
             auto& i = n.Servico.ItemServico.New();
             i.Descricao = k == 0 ? "Revisao" : "Pecas";
             i.Discriminacao = i.Descricao;
             i.CodServ = k == 0 ? "" : "14.01";
             i.Quantidade = Moeda::parse(u"1.5");
             i.ValorUnitario = Moeda::parse(u"10.1234");
             i.ValorTotal = Moeda::parse(u"15.19");
             i.Aliquota = 2.5;
             i.BaseCalculo = Moeda::parse(u"15.19");
             i.ValorIss = Moeda::parse(u"0.38");
             i.Tributavel = k == 0 ? TnfseSimNao::snSim : TnfseSimNao::snNao;
         }
     }},
    {"longos e sem municipio",
     [](TNFSe& n) {
         // Long values and unusable codes in one record: 130 and 70 characters of text, a
         // sixteen-digit RPS number, one town code empty and the other not numeric. What a layout
         // cuts, keeps or reports in an alert is held in the stored text.
         n.Prestador.InscricaoMunicipal = "123456789012";
         n.Tomador.RazaoSocial = QString(130, QLatin1Char('R'));
         n.Tomador.Contato.Email = QString(70, QLatin1Char('e'));
         n.Tomador.Contato.Telefone = "011 3333-4444";
         n.Tomador.Endereco.CodigoMunicipio = "";
         n.Servico.CodigoMunicipio = "abc";
         n.Servico.ItemListaServico = "1";
         n.IdentificacaoRps.Numero = "1234567890123456";
     }},
    {"estrangeiro", [](TNFSe& n) {
         // A customer abroad: a town code of nines with a foreign town, country and document, and
         // no phone to split into area code and number.
         n.Tomador.Endereco.CodigoMunicipio = "9999999";
         n.Tomador.Endereco.xMunicipio = "Buenos Aires";
         n.Tomador.Endereco.xPais = "Argentina";
         n.Tomador.IdentificacaoTomador.DocTomadorEstrangeiro = "AR-1";
         n.Tomador.Contato.Telefone = "";
     }},
    {"vazio", [](TNFSe& n) { n = TNFSe(); }},
};

// The second value is the name of the identifying attribute handed to the writer; an empty one
// asks for none. The order here is the order of the sections in the stored text.
const std::pair<P, const char*> kProvedores[] = {
    {P::proIssDSF, "Id"}, {P::proCTA, ""}, {P::proSiat, "Id"}, {P::proGiap, ""}, {P::proEquiplano, ""}};

// Writes every case for every provider, 5 x 6 = 30 documents, into one text. Each has a heading
// with provider, case and result, then the document, then its alerts marked with "! ".
QString saidas()
{
    QString r;
    for (const auto& [provedor, identificador] : kProvedores) {
        for (const Caso& c : kCasos) {
            // Built anew for each pair, because prepara changes the record and nothing may pass
            // from one document to the next.
            TNFSe n = base();
            c.prepara(n);
            const QString id = QLatin1String(identificador);
            const teste::Escrita e = teste::escreve(n, provedor, [&](TNFSeWClass& w) { w.Identificador = id; });
            // All values go in with a single arg() call, which replaces the markers in one pass,
            // so a "%1" inside a document would not be taken for a marker. The result is turned
            // into text first to fit that form.
            r += QStringLiteral("### %1 / %2 / ok=%3\n%4\n").arg(pnfsConversao::ProvedorToStr(provedor), QLatin1String(c.nome),
                                                                 QString::number(int(e.ok)), e.xml);
            // Alerts are part of the comparison, so a lost, new or reworded alert fails the test
            // even when the document is unchanged.
            for (const QString& a : e.alertas)
                r += QStringLiteral("! ") + a + QLatin1Char('\n');
        }
    }
    return r;
}

void conferir(const QString& agora, const char* arquivo)
{
    ConfereComGuardado(agora, QStringLiteral("fiscal/nfse-legacy/tests/") + QLatin1String(arquivo));
}

TEST(NFSeLegadoSaidasLayouts, CadaDocumentoComoEstaGuardado) { conferir(saidas(), "saidas_layouts.txt"); }

// What the readers of the layout take, one field a line.
QString registro(const TNFSe& n)
{
    // The position of a value is its only label in the stored text, so a field put in or moved
    // shifts the ones after it in every record of leituras_layouts.txt.
    QStringList r;
    const auto m = [](const Moeda& v) { return v.toString(); };
    // Fifteen significant digits keep the time within a date but hide binary noise: 0.65 prints as
    // 0.65, not with a tail of further digits.
    const auto d = [](double v) { return QString::number(v, 'g', 15); };
    const TDadosTomador& t = n.Tomador;
    const TEndereco& e = t.Endereco;
    const TValores& v = n.Servico.Valores;
    // Enumerations go out as their integer values, so reordering an enum's members changes the
    // stored text as well.
    r << n.Numero << n.NumeroLote << n.CodigoVerificacao << d(n.DataEmissao) << d(n.DataEmissaoRps) << n.Competencia
      << QString::number(int(n.Status)) << n.Prestador.InscricaoMunicipal << n.PrestadorServico.Contato.Telefone
      << n.PrestadorServico.RazaoSocial << n.IdentificacaoRps.Numero << n.IdentificacaoRps.Serie << n.InfID.ID
      << n.SeriePrestacao << t.RazaoSocial << t.IdentificacaoTomador.InscricaoMunicipal << t.IdentificacaoTomador.CpfCnpj
      << t.IdentificacaoTomador.DocTomadorEstrangeiro << e.TipoLogradouro << e.Endereco << e.Numero << e.Complemento
      << e.TipoBairro << e.Bairro << e.CEP << e.CodigoMunicipio << e.xMunicipio << e.UF << t.Contato.Email
      << t.Contato.Telefone << n.Servico.CodigoCnae << n.Servico.CodigoTributacaoMunicipio << n.Servico.CodigoMunicipio
      << QString::number(int(n.Servico.Operacao)) << QString::number(int(n.Servico.Tributacao)) << n.Servico.Discriminacao
      << d(v.Aliquota) << QString::number(int(v.IssRetido)) << n.TipoRecolhimento << m(v.ValorPis) << m(v.ValorCofins)
      << m(v.ValorInss) << m(v.ValorIr) << m(v.ValorCsll) << d(v.AliquotaPis) << d(v.AliquotaCofins) << d(v.AliquotaInss)
      << d(v.AliquotaIr) << d(v.AliquotaCsll) << m(v.ValorServicos) << m(v.ValorIss) << m(v.ValorIssRetido)
      << m(v.ValorLiquidoNfse) << m(v.BaseCalculo) << n.OutrasInformacoes << n.MotivoCancelamento
      << n.IntermediarioServico.CpfCnpj << QString::number(int(n.NaturezaOperacao)) << n.Link;
    // Items and deductions follow the fixed fields, one entry each, so a missing, repeated or
    // misplaced one shows up.
    for (const auto& i : n.Servico.ItemServico)
        r << QStringLiteral("item %1 %2 %3 %4 %5").arg(i.Descricao, m(i.Quantidade), m(i.ValorUnitario), m(i.ValorTotal),
                                                      QString::number(int(i.Tributavel)));
    for (const auto& x : n.Servico.Deducao)
        r << QStringLiteral("deducao %1 %2 %3 %4 %5 %6 %7")
                 .arg(QString::number(int(x.DeducaoPor)), QString::number(int(x.TipoDeducao)), x.CpfCnpjReferencia,
                      x.NumeroNFReferencia, m(x.ValorTotalReferencia), m(x.PercentualDeduzir), m(x.ValorDeduzir));
    // An empty field still leaves its separator, so a value the reader missed shows as a gap and
    // the later ones keep their places.
    return r.join(QLatin1Char('|'));
}

QString lido(const QString& xml, P provedor)
{
    // Reads into an empty record that the reader holds by reference, so whatever differs from the
    // defaults was put there by LerXml.
    TNFSe n;
    TNFSeR r(n);
    r.Leitor.setArquivo(xml);
    r.Provedor = provedor;
    const bool ok = r.LerXml();
    // The result goes in first and the record last: a chained arg() also replaces markers inside
    // text already inserted, and a field could contain one.
    return QStringLiteral("ok=%1 %2\n").arg(int(ok)).arg(registro(n));
}


// Writes each case and reads it back, so the input depends on the writer too: a change there can
// alter these stored texts although no reader was touched. The returned note is fixed text and
// depends on the reader alone.
TEST(NFSeLegadoSaidasLayouts, CadaLeituraComoEstaGuardada)
{
    QString agora;
    for (P provedor : {P::proIssDSF, P::proSiat}) {
        for (const Caso& c : kCasos) {
            TNFSe n = base();
            c.prepara(n);
            // Both providers in this loop use "Id" in kProvedores, so the name is fixed here and
            // the RPS read back has the same form as in the writing test.
            const teste::Escrita e = teste::escreve(n, provedor, [](TNFSeWClass& w) { w.Identificador = "Id"; });
            // The writer gives a single RPS element, so it is wrapped in Lote before reading; the
            // returned note below gets Notas around it instead.
            agora += QStringLiteral("### %1 / %2 ").arg(pnfsConversao::ProvedorToStr(provedor), QLatin1String(c.nome))
                     + lido(QStringLiteral("<Lote>") + e.xml + QStringLiteral("</Lote>"), provedor);
        }
        const QString nota = QStringLiteral("<Notas>%1</Notas>").arg(QLatin1String(kNotaDSFTeste));
        agora += QStringLiteral("### %1 / nota ").arg(pnfsConversao::ProvedorToStr(provedor)) + lido(nota, provedor);
    }
    // Compared once, after both providers, because the file holds the sections of both.
    conferir(agora, "leituras_layouts.txt");
}

} // namespace
