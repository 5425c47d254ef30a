/*
 * Builds the printed forms of invoicing from XML report templates kept as string literals. A
 * ModeloFaturamento value picks the template, which is parsed, optionally given a taller footer,
 * and then filled by writing each memo's text into the object of the same name. The sale receipt
 * takes a step before that, in which its items, payments and customer become multi-line memos.
 * Object names are therefore the contract between the templates and the code that fills the map: a
 * renamed object is skipped without an error and keeps its template text.
 */
#include "invoicing/transmissao/ModelosFaturamento.h"

#include "platform/report/ReportTemplate.h"

namespace kiv::invoicing::transmissao {

namespace {

// Roll receipts: 72 mm wide, as long as their content.
const char* const kRelCaixa = R"(<report title="Comprovante de Venda">
  <page width="72" height="auto" margins="1 0.5 1 0" fontSize="8"/>
  <reportTitle name="PageHeader1" height="64">
    <text x="0" y="0" w="70" h="4" size="7">[Date] [Time|HH:mm]</text>
    <text name="memo5" x="0" y="4" w="70" h="5" bold="true" align="center">LOJA</text>
    <text name="memo11" x="0" y="9" w="70" h="4" align="center"></text>
    <text name="memo49" x="0" y="13" w="70" h="4" align="center"></text>
    <text name="memo50" x="0" y="17" w="70" h="4" align="center"></text>
    <text name="memo52" x="0" y="21" w="70" h="4" align="center"></text>
    <text name="memo27" x="0" y="25" w="70" h="4" align="center"></text>
    <text x="0" y="30" w="15" h="4" bold="true">Pedido: </text>
    <text name="memo39" x="15" y="30" w="55" h="4" bold="true"></text>
    <text name="memoCliente" x="0" y="35" w="70" h="8" wrap="true" stretch="true"></text>
    <text x="0" y="44" w="70" h="4" bold="true">Código  Produto  Qtde  Preço  Desconto  Total</text>
    <text name="memoItens" x="0" y="48" w="70" h="4" wrap="true" stretch="true"></text>
    <text x="0" y="53" w="70" h="4" bold="true">Modalidades:</text>
    <text name="memoModalidades" x="0" y="57" w="70" h="4" wrap="true" stretch="true"></text>
  </reportTitle>
  <summary name="ReportSummary1" height="26">
    <text x="0" y="0" w="40" h="4">Total Bruto:</text><text name="memo35" x="40" y="0" w="30" h="4" align="right"></text>
    <text x="0" y="4" w="40" h="4">Desconto:</text><text name="memo30" x="40" y="4" w="30" h="4" align="right"></text>
    <text x="0" y="8" w="40" h="4">Total Recebido:</text><text name="memo16" x="40" y="8" w="30" h="4" align="right"></text>
    <text x="0" y="12" w="40" h="4">Troco:</text><text name="memo20" x="40" y="12" w="30" h="4" align="right"></text>
    <text x="0" y="16" w="40" h="4" bold="true">Total Líquido:</text><text name="memo24" x="40" y="16" w="30" h="4" align="right" bold="true"></text>
    <text x="0" y="21" w="70" h="4" align="center">KIV</text>
  </summary>
  <pageFooter name="PageFooter1" height="0"/>
</report>)";

// The same memo name can stand for different things in different templates: memo2 is the amount
// line here but the company on the cancellation letter, so a map built for one form must not be
// passed to another. This template has no PageFooter1, so a paper feed has no effect on it. memo3
// starts at 59 and is 12 high, which leaves 9 before the signature line at 80.
const char* const kNotaPromissoria = R"(<report title="Nota Promissória">
  <page width="72" height="auto" margins="1 0.5 1 0" fontSize="8"/>
  <reportTitle name="ReportTitle1" height="100">
    <text name="memo5" x="0" y="0" w="70" h="5" bold="true" align="center"></text>
    <text name="memo11" x="0" y="5" w="70" h="4" align="center"></text>
    <text name="memo49" x="0" y="9" w="70" h="4" align="center"></text>
    <text name="memo50" x="0" y="13" w="70" h="4" align="center"></text>
    <text name="memo52" x="0" y="17" w="70" h="4" align="center"></text>
    <text name="memo53" x="0" y="21" w="70" h="4" align="center"></text>
    <text x="0" y="27" w="20" h="4">Pedido:</text><text name="memo9" x="20" y="27" w="50" h="4"></text>
    <text x="0" y="31" w="20" h="4">Data:</text><text name="memo10" x="20" y="31" w="50" h="4"></text>
    <text x="0" y="37" w="70" h="4">Pagarei por esta nota promissória a:</text>
    <text name="memo6" x="0" y="41" w="70" h="8" wrap="true"></text>
    <text x="0" y="50" w="70" h="4">a importância de:</text>
    <text name="memo2" x="0" y="54" w="70" h="5" bold="true"></text>
    <text name="memo3" x="0" y="59" w="70" h="12" wrap="true" stretch="true"></text>
    <text x="0" y="80" w="70" h="4" align="center">______________________________</text>
    <text name="memo8" x="0" y="84" w="70" h="4" align="center"></text>
    <text x="0" y="90" w="70" h="8" wrap="true" size="7">Fica eleito o foro da comarca do credor para dirimir as questões desta nota.</text>
  </reportTitle>
</report>)";

// PageFooter1 prints nothing and is 0 high; it exists so that relatorioFaturamento can find it by
// name and stretch it into blank paper after the voucher. Removing it would turn the feed off
// without any error.
const char* const kCompCartao = R"(<report title="Venda com Cartão">
  <page width="72" height="auto" margins="1 0.5 1 0" fontSize="8"/>
  <reportTitle name="ReportTitle1" height="44">
    <text name="memo5" x="0" y="0" w="70" h="5" bold="true" align="center"></text>
    <text x="0" y="5" w="70" h="5" bold="true" align="center">Venda com Cartão</text>
    <text name="memo7" x="0" y="11" w="70" h="4"></text>
    <text name="memo8" x="0" y="15" w="70" h="4"></text>
    <text name="memo1" x="0" y="19" w="70" h="4"></text>
    <text name="memo2" x="0" y="24" w="70" h="4"></text>
    <text name="memo3" x="0" y="28" w="70" h="4"></text>
    <text name="memo4" x="0" y="32" w="70" h="4"></text>
    <text x="0" y="38" w="70" h="4" align="center">Comprovante não fiscal</text>
  </reportTitle>
  <pageFooter name="PageFooter1" height="0"/>
</report>)";

// Positions are laid out for A4 with side margins of 15: 210 - 15 - 15 leaves 180, which each row
// fills at most, such as 25 + 155 for the company. Texts without a name are fixed wording that no
// memo can reach.
const char* const kCancelamento = R"(<report title="Comunicação de Cancelamento">
  <page size="A4" margins="15 15 15 15"/>
  <reportTitle name="ReportTitle1" height="250">
    <text x="0" y="0" w="25" h="6" bold="true">Empresa</text><text name="memo2" x="25" y="0" w="155" h="6"></text>
    <text x="0" y="7" w="25" h="6" bold="true">CNPJ</text><text name="memo3" x="25" y="7" w="155" h="6"></text>
    <text name="memo1" x="0" y="14" w="90" h="6"></text><text name="memo8" x="90" y="14" w="20" h="6"></text>
    <text name="memo9" x="110" y="14" w="70" h="6"></text>
    <text name="memo7" x="0" y="21" w="80" h="6"></text><text name="memo10" x="80" y="21" w="80" h="6"></text>
    <text name="memo11" x="160" y="21" w="20" h="6"></text>
    <text x="0" y="35" w="180" h="8" bold="true" align="center" size="12">COMUNICAÇÃO DE CANCELAMENTO DE DOCUMENTO FISCAL</text>
    <text x="0" y="50" w="40" h="6" bold="true">Número NFe</text><text name="memo12" x="40" y="50" w="140" h="6"></text>
    <text x="0" y="57" w="40" h="6" bold="true">Data NFe:</text><text name="memo14" x="40" y="57" w="140" h="6"></text>
    <text x="0" y="64" w="40" h="6" bold="true">Data do Cancelamento:</text><text name="memo13" x="40" y="64" w="140" h="6"></text>
    <text x="0" y="71" w="40" h="6" bold="true">Cliente</text><text name="memo5" x="40" y="71" w="140" h="6"></text>
    <text x="0" y="85" w="180" h="6">Prezado(s) Senhor(es) </text>
    <text x="0" y="97" w="180" h="12" wrap="true">Comunicamos que foi efetuado o cancelamento do documento fiscal acima identificado.</text>
    <text x="0" y="240" w="180" h="6" align="center" size="8">Emitido por KIV - ORV Vuzuzeri</text>
  </reportTitle>
</report>)";

// Unlike the other letter, its fields have descriptive names, and those are the keys its map must
// use. memoCorrecao begins at 117 with a height of 60, so it ends at 177 and a long correction can
// stretch by 63 before it meets the closing line at 240.
const char* const kCarta = R"(<report title="Carta de Correção">
  <page size="A4" margins="15 15 15 15"/>
  <reportTitle name="ReportTitle1" height="250">
    <text x="0" y="0" w="180" h="8" bold="true" align="center" size="12">COMUNICAÇÃO DE IRREGULARIDADES EM DOCUMENTO FISCAL</text>
    <text x="0" y="12" w="25" h="6" bold="true">Empresa</text><text name="memoEmpresa" x="25" y="12" w="155" h="6"></text>
    <text x="0" y="19" w="25" h="6" bold="true">CNPJ</text><text name="memoCNPJ" x="25" y="19" w="155" h="6"></text>
    <text name="memoEndereco" x="0" y="26" w="180" h="6" wrap="true"></text>
    <text x="0" y="36" w="40" h="6" bold="true">Número NFe</text><text name="memoNumero" x="40" y="36" w="140" h="6"></text>
    <text x="0" y="43" w="40" h="6" bold="true">Data NFe:</text><text name="memoDataNFe" x="40" y="43" w="140" h="6"></text>
    <text x="0" y="50" w="40" h="6" bold="true">Data Carta:</text><text name="memoDataCarta" x="40" y="50" w="140" h="6"></text>
    <text x="0" y="62" w="180" h="6">Prezado(s) Senhor(es)</text>
    <text x="0" y="74" w="180" h="30" wrap="true">Em atendimento às disposições do artigo 266 e parágrafos do Decreto 83.263/79 – RIPI – e regulamento do imposto sobre Circulação de Mercadorias e Serviços – ICMS – na conferência a que procedi(emos), encontrei(amos) a(s) irregularidade(s) abaixo assinalada(s) pelo(s) respectivo(s) código(s), pedindo considerar(em) a(s) correção(ões) adiante efetuada(s), além das providências cabíveis.</text>
    <text x="0" y="110" w="180" h="6" bold="true">Descrição da Alteracao:</text>
    <text name="memoCorrecao" x="0" y="117" w="180" h="60" wrap="true" stretch="true"></text>
    <text x="0" y="240" w="180" h="6" align="center" size="8">Emitido por KIV - ORV Vuzuzeri</text>
  </reportTitle>
</report>)";

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when a model is added.
const char* texto(ModeloFaturamento m)
{
    switch (m) {
    case ModeloFaturamento::frxRel_Caixa: return kRelCaixa;
    case ModeloFaturamento::frxCaixa_Nota_Promissoria: return kNotaPromissoria;
    case ModeloFaturamento::frxCaixa_Comp_Cartao: return kCompCartao;
    case ModeloFaturamento::frxCancelamento: return kCancelamento;
    case ModeloFaturamento::frxCarta: return kCarta;
    }
    // Reached only by a value outside the enumeration, for instance one cast from an integer; it
    // yields a valid template rather than a null pointer for fromUtf8.
    return kCancelamento;
}

} // namespace

platform::report::Report relatorioFaturamento(ModeloFaturamento modelo, const Memos& memos, int avanco)
{
    // The literals hold accented text, so they are decoded as UTF-8 before parsing. Each call
    // parses afresh, which keeps a footer height set for one report out of the next.
    platform::report::ReportTemplate t = platform::report::ReportTemplate::parse(QString::fromUtf8(texto(modelo)));
    // The height has to be set before the template is moved into the report, since rodape points
    // into t. Zero or a negative feed keeps the template's own height, and a template without the
    // band is left as it is.
    if (avanco > 0)
        if (auto* rodape = t.findBand(QStringLiteral("PageFooter1")))
            rodape->height = avanco;
    platform::report::Report r(std::move(t));
    // Keys with no matching object are passed over, so a map may carry more memos than the
    // template shows. The reverse also holds: an object without a memo keeps its template text, so
    // the receipt prints LOJA as its heading when memo5 is not supplied.
    for (auto it = memos.begin(); it != memos.end(); ++it)
        if (r.hasObject(it.key()))
            r.setText(it.key(), it.value());
    return r;
}

// Starts from the memos the sale already carries and adds the three list memos, replacing entries
// of the same name. The result is meant for frxRel_Caixa, the one template here that has objects
// with these names.
Memos memosComprovanteVenda(const ComprovanteVenda& c)
{
    Memos m = c.memos;
    // Shared by totals, discounts and payments, so that money is printed with two decimals
    // throughout; only the unit price may show more.
    const QString valor = QStringLiteral("#,##0.00");
    QStringList itens;
    for (const ItemComprovante& i : c.itens) {
        // Each item takes two lines: code and description first, then an indented line with
        // quantity, price, total and discount. Two items therefore give four lines, and a long
        // description cannot push the figures out of place.
        itens << i.codigo_produto + QLatin1Char(' ') + i.descricao;
        // Quantity and unit price with the decimals they are kept with (four), the total in cents.
        itens << QStringLiteral("  ") + i.quantidade.format(QStringLiteral("#,##0.####")) + QStringLiteral(" x ")
                     + i.preco.format(QStringLiteral("#,##0.00##")) + QStringLiteral(" = ") + i.total.format(valor) + QStringLiteral("  - ")
                     + i.desconto.format(valor);
    }
    QStringList modalidades;
    for (const ModalidadeComprovante& p : c.modalidades)
        modalidades << p.descricao + QStringLiteral("  ") + p.valor.format(valor);
    // The receipt's list objects are one line high (4) and marked to wrap and stretch, which is
    // what lets these newline-separated lists grow. With no items or payments the joined text is
    // empty, and it still replaces whatever c.memos held under that key.
    m[QStringLiteral("memoItens")] = itens.join(QLatin1Char('\n'));
    m[QStringLiteral("memoModalidades")] = modalidades.join(QLatin1Char('\n'));
    // The line break is added even when the name or the document is empty, so the document stays
    // on the second line.
    m[QStringLiteral("memoCliente")] = c.nome + QLatin1Char('\n') + c.documento;
    return m;
}

} // namespace kiv::invoicing::transmissao
