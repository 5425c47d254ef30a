// The rejection rules: a clean NF-e and NFC-e give nothing; each row of the table breaks one thing and
// expects exactly the authority's text for it.
#include "fiscal/nfe/regras/TNFeValidarRegras.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using kiv::platform::Decimal;

namespace {

const QDateTime kAgora(QDate(2025, 3, 10), QTime(14, 0), QTimeZone(-3 * 3600));
const QString kCNPJ = QStringLiteral("11222333000181");  // check digits valid
const QString kCNPJDest = QStringLiteral("11444777000161");
const int kSaoPaulo = 3550308;                             // IBGE
const int kRio = 3304557;                                  // IBGE

Decimal d(const char* s) { return Decimal::parse(QString::fromLatin1(s)); }

void item(TNFe& nfe, int nItem, const char* valor)
{
    auto& det = nfe.Det.New();
    auto& p = det.Prod;
    p.nItem = nItem;
    p.cProd = QStringLiteral("P%1").arg(nItem);
    p.cEAN = p.cEANTrib = QStringLiteral("SEM GTIN");
    p.xProd = QStringLiteral("PARAFUSO");
    p.NCM = QStringLiteral("73181500");
    p.CFOP = QStringLiteral("5102");
    p.uCom = p.uTrib = QStringLiteral("UN");
    p.qCom = p.qTrib = 1;
    p.vUnCom = p.vUnTrib = p.vProd = d(valor);
    auto& icms = det.Imposto.ICMS;
    icms.CST = TCSTIcms::cst00;
    icms.vBC = p.vProd;
    icms.pICMS = 18;
    icms.vICMS = p.vProd * Decimal(18) / Decimal(100);
}

// Totals and the single payment as the items give them.
void fecha(TNFe& nfe)
{
    auto& t = nfe.Total.ICMSTot;
    t = {};
    for (const auto& det : nfe.Det) {
        t.vProd += det.Prod.vProd;
        t.vBC += det.Imposto.ICMS.vBC;
        t.vICMS += det.Imposto.ICMS.vICMS;
    }
    t.vNF = t.vProd;
    nfe.pag.clear();
    auto& pg = nfe.pag.New();
    pg.tPag = TpcnFormaPagamento::fpDinheiro;
    pg.vPag = t.vNF;
}

void chave(TNFe& nfe)
{
    const int tpEmis = TipoEmissaoToCodigo(nfe.Ide.tpEmis).toInt();
    nfe.infNFe.ID = QStringLiteral("NFe")
                    + GerarChaveAcesso(35, nfe.Ide.dEmi, nfe.Emit.CNPJCPF, nfe.Ide.serie, nfe.Ide.nNF, tpEmis,
                                       nfe.Ide.cNF, nfe.Ide.modelo);
}

TNFe limpa(int modelo)
{
    TNFe nfe;
    nfe.infNFe.Versao = 4.0;
    auto& ide = nfe.Ide;
    ide.cUF = 35;
    ide.cNF = 73918264;
    ide.natOp = QStringLiteral("VENDA");
    ide.modelo = modelo;
    ide.serie = 1;
    ide.nNF = 1234;
    ide.dEmi = kAgora.addSecs(modelo == 65 ? -60 : -3600);
    ide.tpNF = TTipoNFe::tnSaida;
    ide.idDest = TpcnDestinoOperacao::doInterna;
    ide.cMunFG = kSaoPaulo;
    ide.tpImp = modelo == 65 ? TZUDaTipoImpressao::tiNFCe : TZUDaTipoImpressao::tiRetrato;
    ide.tpEmis = TZUDaTipoEmissao::teNormal;
    ide.tpAmb = TZUDaTipoAmbiente::taProducao;
    ide.finNFe = TpcnFinalidadeNFe::fnNormal;
    ide.indFinal = TpcnConsumidorFinal::cfConsumidorFinal;
    ide.indPres = TpcnPresencaComprador::pcPresencial;
    auto& emit = nfe.Emit;
    emit.CNPJCPF = kCNPJ;
    emit.xNome = QStringLiteral("LOJA LTDA");
    emit.EnderEmit.xLgr = QStringLiteral("RUA A");
    emit.EnderEmit.cMun = kSaoPaulo;
    emit.EnderEmit.xMun = QStringLiteral("SAO PAULO");
    emit.EnderEmit.UF = QStringLiteral("SP");
    emit.IE = QStringLiteral("110042490114");  // the state's published example
    if (modelo == 55) {
        nfe.Dest.CNPJCPF = kCNPJDest;
        nfe.Dest.xNome = QStringLiteral("CLIENTE SA");
        nfe.Dest.EnderDest.xLgr = QStringLiteral("RUA B");
        nfe.Dest.EnderDest.cMun = kSaoPaulo;
        nfe.Dest.EnderDest.UF = QStringLiteral("SP");
    } else {
        nfe.Dest.indIEDest = TindIEDest::inNaoContribuinte;
        nfe.Dest.EnderDest.cMun = kSaoPaulo;
        nfe.Dest.EnderDest.UF = QStringLiteral("SP");
    }
    nfe.Transp.modFrete = TpcnModalidadeFrete::mfSemFrete;
    item(nfe, 1, "100.00");
    fecha(nfe);
    chave(nfe);
    return nfe;
}

QString valida(const TNFe& nfe, const std::function<void(TNFeValidarRegras&)>& ajusta = {})
{
    TNFeValidarRegras regras(nfe);
    regras.CodigoUF = 35;
    regras.tpEmis = 1;
    if (ajusta)
        ajusta(regras);
    const bool ok = regras.Validar(kAgora);
    EXPECT_EQ(ok, regras.Erros().isEmpty());
    return regras.Erros();
}

QString esperado(int nNF, const QStringList& mensagens)
{
    if (mensagens.isEmpty())
        return {};
    return QStringLiteral("Erro(s) nas Regras de negócios da NF-e: %1\r\n").arg(nNF) + mensagens.join(QStringLiteral("\r\n"))
           + QStringLiteral("\r\n");
}

struct Caso {
    const char* nome;
    int modelo;
    std::function<void(TNFe&)> quebra;
    QStringList mensagens;  // none: the document passes
    std::function<void(TNFeValidarRegras&)> ajusta = {};
};

QString u(const char* s) { return QString::fromUtf8(s); }

} // namespace

TEST(NFeRegras, CleanDocumentsPass)
{
    for (const int modelo : {55, 65}) {
        SCOPED_TRACE(modelo);
        EXPECT_EQ(valida(limpa(modelo)), QString());
    }
}

TEST(NFeRegras, EachFaultGivesItsRule)
{
    const QList<Caso> casos = {
        // group A
        {"228 emitted 31 days ago", 55, [](TNFe& n) { n.Ide.dEmi = kAgora.addDays(-31); },
         {u("228-Rejeição: Data de Emissão muito atrasada")}},
        {"703 six minutes ahead", 55, [](TNFe& n) { n.Ide.dEmi = kAgora.addSecs(6 * 60); },
         {u("703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento")}},
        {"703 four minutes ahead passes", 55, [](TNFe& n) { n.Ide.dEmi = kAgora.addSecs(4 * 60); }, {}},
        {"897 code equal to the number", 55, [](TNFe& n) { n.Ide.cNF = n.Ide.nNF; },
         {u("897-Rejeição: Código numérico em formato inválido ")}},
        {"226 issuer of another UF than the authoriser", 55, [](TNFe&) {},
         {u("226-Rejeição: Código da UF do Emitente diverge da UF autorizadora")},
         [](TNFeValidarRegras& r) { r.CodigoUF = 43; }},
        // group B
        {"321 return without reference", 55,
         [](TNFe& n) {
             n.Ide.finNFe = TpcnFinalidadeNFe::fnDevolucao;
             n.pag[0].tPag = TpcnFormaPagamento::fpSemPagamento;
         },
         {u("321-Rejeição: NF-e devolução não possui NF referenciada")}},
        {"321 skipped when an item references a key", 55,
         [](TNFe& n) {
             n.Ide.finNFe = TpcnFinalidadeNFe::fnDevolucao;
             n.pag[0].tPag = TpcnFormaPagamento::fpSemPagamento;
             n.Det[0].DFeReferenciado.chaveAcesso = n.infNFe.ID.mid(3);
         },
         {}},
        {"254 complementary without reference", 55, [](TNFe& n) { n.Ide.finNFe = TpcnFinalidadeNFe::fnComplementar; },
         {u("254-Rejeição: NF-e complementar não possui NF referenciada")}},
        {"269 and 678 pass with only a referenced key", 55,
         [](TNFe& n) {
             n.Ide.finNFe = TpcnFinalidadeNFe::fnComplementar;
             n.Ide.NFref.New().refNFe = n.infNFe.ID.mid(3);
         },
         {}},
        {"269 paper invoice of another issuer", 55,
         [](TNFe& n) {
             n.Ide.finNFe = TpcnFinalidadeNFe::fnComplementar;
             n.Ide.NFref.New().RefNF.CNPJ = kCNPJDest;
         },
         {u("269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada")}},
        {"678 paper invoice of another UF", 55,
         [](TNFe& n) {
             n.Ide.finNFe = TpcnFinalidadeNFe::fnComplementar;
             auto& r = n.Ide.NFref.New().RefNF;
             r.CNPJ = kCNPJ;
             r.nNF = 10;
             r.cUF = 33;
         },
         {u("678-Rejeição: NF referenciada com UF diferente da NF-e complementar")}},
        {"509 foreign recipient without 9999999", 55,
         [](TNFe& n) {
             n.Dest.EnderDest.UF = QStringLiteral("EX");
             n.Dest.EnderDest.cMun = 1234567;
         },
         {u("509-Rejeição: Informado código de município diferente de \"9999999\" para operação com o exterior")}},
        {"509 mended: an invalid Brazilian municipality has its own text", 55,
         [](TNFe& n) { n.Dest.EnderDest.cMun = 3550309; },
         {u("274-Rejeição: Código Município do Destinatário: dígito inválido")}},
        {"724 recipient without name", 55, [](TNFe& n) { n.Dest.xNome = QStringLiteral("  "); },
         {u("724-Rejeição: NF-e sem o nome do destinatário")}},
        {"868 vehicle on an interstate operation", 55,
         [](TNFe& n) {
             n.Ide.idDest = TpcnDestinoOperacao::doInterestadual;
             n.Dest.EnderDest.UF = QStringLiteral("RJ");
             n.Dest.EnderDest.cMun = kRio;
             n.Transp.veicTransp.placa = QStringLiteral("ABC1234");
         },
         {u("868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados")}},
        {"851 duplicates below the net value", 55,
         [](TNFe& n) {
             n.Cobr.Fat.nFat = QStringLiteral("1");
             n.Cobr.Fat.vOrig = n.Cobr.Fat.vLiq = d("100.00");
             auto& dp = n.Cobr.Dup.New();
             dp.nDup = QStringLiteral("001");
             dp.dVenc = kAgora.addDays(30);
             dp.vDup = d("99.99");
         },
         {u("851-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura")}},
        {"851 passes when the duplicates add up", 55,
         [](TNFe& n) {
             n.Cobr.Fat.vOrig = n.Cobr.Fat.vLiq = d("100.00");
             auto& dp = n.Cobr.Dup.New();
             dp.nDup = QStringLiteral("001");
             dp.dVenc = kAgora.addDays(30);
             dp.vDup = d("100.00");
         },
         {}},
        {"857, 894 and 867 run per duplicate", 55,
         [](TNFe& n) {
             n.Cobr.Fat.vOrig = n.Cobr.Fat.vLiq = d("100.00");
             auto& a = n.Cobr.Dup.New();
             a.nDup = QStringLiteral("001");
             a.dVenc = kAgora.addDays(30);
             a.vDup = d("50");
             auto& b = n.Cobr.Dup.New();
             b.dVenc = kAgora.addDays(10);
             b.vDup = d("50");
         },
         {u("857-Rejeição: Número da parcela inválido ou não informado"),
          u("867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento da parcela "
            "anterior")}},
        // group C
        {"704 NFC-e 11 minutes late", 65, [](TNFe& n) { n.Ide.dEmi = kAgora.addSecs(-11 * 60); },
         {u("704-Rejeição: NFC-e com Data-Hora de emissão atrasada")}},
        {"704 not for an off-line NFC-e", 65,
         [](TNFe& n) {
             n.Ide.dEmi = kAgora.addSecs(-11 * 60);
             n.Ide.tpEmis = TZUDaTipoEmissao::teOffLine;
             n.Ide.dhCont = n.Ide.dEmi;
             n.Ide.xJust = QStringLiteral("SEM CONEXAO COM A SEFAZ");
         },
         {}},
        {"707 interstate NFC-e", 65, [](TNFe& n) { n.Ide.idDest = TpcnDestinoOperacao::doInterestadual; },
         {u("707-NFC-e para operação interestadual ou com o exterior")}},
        {"715 its doubled prefix kept", 65, [](TNFe& n) { n.Ide.finNFe = TpcnFinalidadeNFe::fnAjuste; },
         {u("715-Rejeição: Rejeição: NFC-e com finalidade inválida")}},
        {"785 home delivery in a UF that forbids it", 65,
         [](TNFe& n) {
             n.Ide.indPres = TpcnPresencaComprador::pcEntregaDomicilio;
             n.Dest.EnderDest.xLgr = QStringLiteral("RUA C");
             n.Transp.Transporta.CNPJCPF = kCNPJDest;
             n.Transp.Transporta.xNome = QStringLiteral("ENTREGAS LTDA");
         },
         {u("785-Rejeição: NFC-e com entrega a domicílio não permitida pela UF")},
         [](TNFeValidarRegras& r) { r.UFsSemEntregaDomicilio = {QStringLiteral("SP")}; }},
        {"786 home delivery without carrier", 65,
         [](TNFe& n) {
             n.Ide.indPres = TpcnPresencaComprador::pcEntregaDomicilio;
             n.Dest.EnderDest.xLgr = QStringLiteral("RUA C");
         },
         {u("786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador")}},
        // group D
        {"253 key check digit", 55, [](TNFe& n) { n.infNFe.ID[n.infNFe.ID.size() - 1] = n.infNFe.ID.endsWith(u'0') ? u'1' : u'0'; },
         {u("253-Rejeição: Digito Verificador da chave de acesso composta inválida")}},
        {"252 environment of another web service", 55, [](TNFe&) {},
         {u("252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente da NF-e difere do "
            "ambiente do Web Service)")},
         [](TNFeValidarRegras& r) { r.Ambiente = TZUDaTipoAmbiente::taHomologacao; }},
        {"209 issuer registration", 55, [](TNFe& n) { n.Emit.IE = QStringLiteral("110042490115"); },
         {u("209-Rejeição: IE do emitente inválida ")}},
        {"325 download CPF", 55, [](TNFe& n) { n.autXML.New().CNPJCPF = QStringLiteral("11144477736"); },
         {u("325-Rejeição: CPF autorizado para download inválido")}},
        // group E
        {"777 twice, one per item", 55,
         [](TNFe& n) {
             item(n, 2, "50.00");
             n.Det[0].Prod.NCM = QStringLiteral("7318");
             n.Det[1].Prod.NCM = QStringLiteral("7318");
             fecha(n);
         },
         {u("777-Rejeição: Obrigatória a informação do NCM completo [nItem: 1]"),
          u("777-Rejeição: Obrigatória a informação do NCM completo [nItem: 2]")}},
        {"528 ICMS not base times rate", 55,
         [](TNFe& n) {
             n.Det[0].Imposto.ICMS.vICMS = 17;
             n.Total.ICMSTot.vICMS = 17;
         },
         {u("528-Rejeição: Valor do ICMS difere do produto BC e Alíquota [nItem: 1]")}},
        {"889 item without GTIN", 55, [](TNFe& n) { n.Det[0].Prod.cEAN.clear(); },
         {u("889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem: 1]")}},
        {"725 mended: CFOP 510 is no listed CFOP", 65, [](TNFe& n) { n.Det[0].Prod.CFOP = QStringLiteral("510"); },
         {u("725-Rejeição: NFC-e com CFOP inválido [nItem: 1]")}},
        {"725 mended: CFOP 5", 65, [](TNFe& n) { n.Det[0].Prod.CFOP = QStringLiteral("5"); },
         {u("725-Rejeição: NFC-e com CFOP inválido [nItem: 1]")}},
        {"725 mended: empty CFOP", 65, [](TNFe& n) { n.Det[0].Prod.CFOP.clear(); },
         {u("725-Rejeição: NFC-e com CFOP inválido [nItem: 1]")}},
        {"725 a listed CFOP passes", 65, [](TNFe& n) { n.Det[0].Prod.CFOP = QStringLiteral("5405"); }, {}},
        // group F
        {"772 interstate to the issuer's own UF", 55,
         [](TNFe& n) {
             n.Ide.idDest = TpcnDestinoOperacao::doInterestadual;
             n.Entrega.UF = QStringLiteral("SP");
         },
         {u("772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente")}},
        // group G
        {"564 products total", 55, [](TNFe& n) { n.Total.ICMSTot.vProd = 90; },
         {u("564-Rejeição: Total do Produto / Serviço difere do somatório dos itens")}},
        {"610 within the second tolerance passes", 55, [](TNFe& n) { n.Total.ICMSTot.vNF += d("0.005"); }, {}},
        {"610 document total", 55, [](TNFe& n) { n.Total.ICMSTot.vNF += d("0.02"); },
         {u("610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF.")}},
        {"610 skipped for an import item", 55,
         [](TNFe& n) {
             n.Det[0].Prod.CFOP = QStringLiteral("3102");
             n.Total.ICMSTot.vNF += d("5");
             n.pag[0].vPag = n.Total.ICMSTot.vNF;
         },
         {}},
        // group H
        {"871 twice on a return note", 55,
         [](TNFe& n) {
             n.Ide.finNFe = TpcnFinalidadeNFe::fnDevolucao;
             n.Ide.NFref.New().refNFe = n.infNFe.ID.mid(3);
             n.pag[0].vPag = 50;
             n.pag.New().vPag = 50;
         },
         {u("871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento"),
          u("871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento")}},
        {"866 overpaid without change", 55, [](TNFe& n) { n.pag[0].vPag = 120; },
         {u("866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior que o total da nota")}},
        {"899 NFC-e paid with no payment", 65, [](TNFe& n) { n.pag[0].tPag = TpcnFormaPagamento::fpSemPagamento; },
         {u("899-Rejeição: Informado incorretamente o campo meio de pagamento")}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TNFe nfe = limpa(caso.modelo);
        caso.quebra(nfe);
        EXPECT_EQ(valida(nfe, caso.ajusta).toStdString(), esperado(nfe.Ide.nNF, caso.mensagens).toStdString());
    }
}

TEST(NFeRegras, ToleranceComparison)
{
    struct Linha {
        const char *a, *b, *tol;
        int esperado;
    };
    const Linha linhas[] = {{"100.00", "100.00", "0.001", 0}, {"100.005", "100.00", "0.009", 0},
                            {"100.005", "100.00", "0.001", 1}, {"99.99", "100.00", "0.001", -1}};
    for (const auto& l : linhas) {
        SCOPED_TRACE(l.a);
        EXPECT_EQ(CompararComTolerancia(d(l.a), d(l.b), d(l.tol)), l.esperado);
    }
}
