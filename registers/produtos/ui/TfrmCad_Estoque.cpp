/*
 * Edits one product's stock rows, one per brand: prices, markups, discounts, quantity and
 * barcodes. The opener calls abreLinha or abreNovaLinha to load qryEstoque and put it into edit or
 * insert, and only then shows the sheet, where FormShow fills the lists and applies the user's
 * rights. Leaving a price, markup or discount box recalculates the fields that depend on it, and
 * calcula_liquido refreshes the net boxes. btnSalvarClick checks the row and salva writes it
 * together with its quantity change and waiting barcodes. Barcodes of a product that already has a
 * number are stored at once, apart from that save.
 */
#include "registers/produtos/ui/TfrmCad_Estoque.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/RowValues.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/TypedWindow.h"
#include "platform/ui/UnhandledError.h"
#include "registers/produtos/NovoProduto.h"
#include "registers/produtos/CodigosProduto.h"
#include "registers/produtos/FichaEstoque.h"
#include "registers/produtos/MovimentoEstoque.h"
#include "registers/produtos/PrecosEstoque.h"
#include "registers/produtos/ui/TfrmDetalhes_Compra.h"
#include "shell/Gravacao.h"
#include "shell/MenuPrincipal.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"

#include <QGridLayout>
#include <functional>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kiv::registers::produtos::ui {

using namespace platform::ui;
using platform::Decimal;
using platform::db::DatasetState;
using platform::db::Params;
using platform::db::Repeat;

namespace {

// Access code of this sheet: FormShow puts it into codigo_acesso, and aplicaMaster uses it
// directly for the master right.
const QString kPrograma = QStringLiteral("A0550");

} // namespace

// The parameter `context` is moved into the base class, so the members that follow must read
// this->context(); the bare name would give the emptied parameter.
TfrmCad_Estoque::TfrmCad_Estoque(shell::ui::CadastroContext context, ServicosEstoque servicos, QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent),
      qryEstoque(this->context().extra.qryEstoque),
      qryCodigo_Barras(this->context().dmgeral.UniConnection1),
      qryMarcas(this->context().dmgeral.UniConnection1,
                QStringLiteral("select codigo, marca from marca where ativo = 'SIM' order by marca")),
      qryAnp(this->context().dmgeral.UniConnection1, QStringLiteral("select * from anp order by descricao")),
      qryOrigens(this->context().dmgeral.UniConnection1,
                 QStringLiteral("select codigo, codigo || ' - ' || descricao as descricao from origens_mercadoria order by codigo")),
      m_servicos(std::move(servicos))
{
    qryCodigo_Barras.setReadOnly(true);
    // A product has one row per brand, so only product and brand together identify a row.
    qryEstoque.setKeyFields(QStringLiteral("codigo;codigo_marca"));
    buildUi();
    dsTabela->setDataset(&qryEstoque);
    // Keeps the net boxes in step with changes that do not come from leaving a box. The prefix
    // test also lets the maximum discount columns through, which costs just a harmless
    // recalculation. A null field means no single column changed, and while salva runs its own
    // writes are ignored.
    dsTabela->onDataChange = [this](platform::db::Field* f) {
        if (!f || m_salvando)
            return;
        const QString n = f->fieldName().toLower();
        if (n.startsWith(QLatin1String("desconto_varejo")) || n.startsWith(QLatin1String("desconto_atacado"))
            || n == QLatin1String("estoque_oferta"))
            calcula_liquido();
    };
}

// Dates and movement times in this class go through here, so a supplied clock governs all of them.
QDateTime TfrmCad_Estoque::agora() const
{
    return m_servicos.agora ? m_servicos.agora() : QDateTime::currentDateTime();
}

// Gives 0 when nobody is logged in or the login row has no idusuario column.
int TfrmCad_Estoque::idUsuario() const
{
    const auto& login = context().dmgeral.qryLogin;
    if (!login.isActive() || login.isEmpty())
        return 0;
    const auto* f = login.findField(QStringLiteral("idusuario"));
    return f ? f->asInteger() : 0;
}

// True for a row being inserted as well as one being edited; handlers that accept only one of the
// two test state() themselves.
bool TfrmCad_Estoque::editando() const
{
    return qryEstoque.isActive() && qryEstoque.isEditing();
}

namespace {

// Writes only a real change, so leaving a box untouched does not set the field again. A null field
// is written even when the value is 0, because null would otherwise read as an equal 0.
void poe(platform::db::Dataset& ds, const char* campo, const Decimal& v)
{
    auto& f = ds.fieldByName(QString::fromLatin1(campo));
    if (f.isNull() || f.asDecimal() != v)
        f.setAsDecimal(v);
}

// The dataset must already be in insert, as the defaults are written straight into its current
// row.
void novaLinha(platform::db::Dataset& ds, int idProduto, const QString& situTribEspecial, const QDate& hoje)
{
    for (const auto& [coluna, valor] : padroesLinhaEstoque(idProduto, situTribEspecial, hoje))
        ds.fieldByName(coluna).setValue(valor);
}

// Needs the dataset open, since fieldByName looks the columns up in the result.
void formatos(platform::db::Dataset& ds)
{
    for (const char* c : {"preco_custo", "custo_medio", "estoque", "est_minimo", "ponto_reposicao"})
        ds.fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("##0.000"));
    for (const char* c : {"markup_varejo", "markup_atacado", "markup_site"})
        ds.fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("##0.000 %"));
    for (const char* c : {"desconto_varejo", "desconto_atacado"})
        ds.fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("##0.0000 %"));
    for (const char* c : {"desconto_varejo_max", "desconto_atacado_max", "desconto_site"})
        ds.fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("##0.00 %"));
    for (const char* c : {"preco_varejo", "preco_atacado", "preco_site", "preco_compra"})
        ds.fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("#,##0.00"));
    ds.fieldByName(QStringLiteral("disposicao")).setEditMask(QStringLiteral("###\\.###\\.###;1;_"));
    ds.fieldByName(QStringLiteral("codigo_marca")).setDisplayLabel(QStringLiteral("Marca"));
}

// Loads the rows of all brands of the product, ordered by brand, and leaves the choice of row to
// the caller. The display formats and text handlers are set again after each open.
void abreEstoque(platform::db::Query& q, int idProduto, const std::function<void(const QString&)>& alerta)
{
    q.close();
    q.setSql(QStringLiteral("select * from estoque where codigo = :codigo order by codigo_marca"));
    q.setParam(QStringLiteral("codigo"), idProduto);
    q.open();
    formatos(q);
    // Numbers typed in the shop's format and bounded at the box; a refused text stays for correcting.
    for (const QString& coluna : colunasNumericasFicha())
        if (platform::db::Field* f = q.findField(coluna))
            f->onSetText = [alerta, coluna](platform::db::Field& campo, const QString& texto) {
                // Text typed in a box is parsed and bounded for its column. On refusal the user
                // sees the message and the abort keeps setAsDecimal from running, so the field
                // holds its former value.
                const shell::ValorLido v = leCampoFicha(coluna, texto);
                if (!v.ok()) {
                    alerta(v.mensagem);
                    platform::db::abortOperation();
                }
                campo.setAsDecimal(*v.valor);
            };
}

} // namespace

// Opens the sheet on an existing brand row, ready for editing. Call it before showing the window:
// FormShow chooses focus and locks from the dataset's state.
void TfrmCad_Estoque::abreLinha(int idProduto, int codigoMarca, const QString& codigoProduto, const QString& descricao)
{
    abreEstoque(qryEstoque, idProduto, [this](const QString& m) { dialogs().alert(QStringLiteral("Alerta"), m); });
    // A missing brand row throws before anything is put into edit, so the sheet never edits
    // another brand's row by accident.
    if (!qryEstoque.locate(QStringLiteral("codigo_marca"), codigoMarca))
        throw std::runtime_error("no stock row for this brand");
    // Edit has to come before habilita, which calls aplicaMaster, and that asks editando() whether
    // the price boxes may be open.
    qryEstoque.edit();
    habilita_navegacao(false);
    habilita(true);
    edtCodigo_Produto->setText(codigoProduto);
    edtDescricao->setText(descricao);
}

// Opens the sheet on a new row. The product number can still be 0; barcodes typed then wait in
// m_codigosPendentes until a save with a real number.
void TfrmCad_Estoque::abreNovaLinha(int idProduto, const QString& situTribEspecial, const QString& codigoProduto,
                                    const QString& descricao)
{
    abreEstoque(qryEstoque, idProduto, [this](const QString& m) { dialogs().alert(QStringLiteral("Alerta"), m); });
    qryEstoque.append();
    // The defaults follow append, which creates the row they are written to.
    novaLinha(qryEstoque, idProduto, situTribEspecial, agora().date());
    habilita_navegacao(false);
    habilita(true);
    edtCodigo_Produto->setText(codigoProduto);
    edtDescricao->setText(descricao);
}

// Restricts cost, prices, markups, quantity and default discounts to users with the master right.
// It only takes away: it runs after the base class has enabled the controls.
void TfrmCad_Estoque::aplicaMaster()
{
    // Asked of the sheet's own code: the opener runs this before the sheet's show sets it.
    const bool master = context().tem_permissao && context().tem_permissao(kPrograma, QStringLiteral("master"));
    // Once taken away for this user, the quantity stays read-only for the run.
    if (!master)
        dbedtESTOQUE->setReadOnly(true);
    // Inside this branch master && editando() is false, so the five boxes are switched off. With
    // the right and a row in edit they are left as the base class set them.
    if (!master || !editando()) {
        for (QWidget* w : std::initializer_list<QWidget*>{dbedtPRECO_CUSTO, dbedtPRECO_VAREJO, dbedtPRECO_ATACADO,
                                                         dbedtMARKUP_VAREJO, dbedtMARKUP_ATACADO})
            w->setEnabled(master && editando());
    }
    grpDesconto_Padrao->setEnabled(master);
    // The registration date is closed to everyone, master right or not.
    dbedtData_Cadastro->setEnabled(false);
}

void TfrmCad_Estoque::habilita(bool valor)
{
    // The base class comes first; in the other order it could open again what aplicaMaster had
    // just closed.
    TfrmCad_Modelo::habilita(valor);
    if (qryEstoque.isActive())
        aplicaMaster();
}

// Expects the opener to have loaded the row already, though it copes with a closed or empty
// dataset.
void TfrmCad_Estoque::FormShow()
{
    codigo_acesso = kPrograma;
    // Without access nothing is loaded.
    if (!acessoLiberado())
        return;
    TfrmCad_Modelo::FormShow();
    // The look-up lists are read again at each show, so entries registered meanwhile appear. Each
    // box reloads only after its query is open again.
    qryAnp.close();
    qryAnp.open();
    qryOrigens.close();
    qryOrigens.open();
    dbcbbORIGEM->reload();
    qryMarcas.close();
    qryMarcas.open();
    dblkcbbMarca->reload();
    dblkcbbAnp->reload();
    // Cleared first so that a supplier from the row shown before does not remain when this row has
    // none.
    edtFornecedor->clear();
    if (qryEstoque.isActive() && !qryEstoque.isEmpty()) {
        const auto& f = qryEstoque.fieldByName(QStringLiteral("codigo_fornec_ult_compra"));
        if (!f.isNull())
            edtFornecedor->setText(context().dmgeral.UniConnection1
                                       .selectValue(QStringLiteral("select razao_social from fornecedores where codigo = :c"),
                                                    Params{{QStringLiteral("c"), f.asInteger()}})
                                       .toString()
                                       .trimmed());
        // Puts the cursor at the start, so a long name shows its beginning.
        edtFornecedor->setCursorPosition(0);
    }
    // Repeated after the base class's FormShow and now that the whole sheet is set up, before the
    // first calculation of the net boxes.
    aplicaMaster();
    carregaCodigosBarras();
    calcula_liquido();
    // The brand is part of the key: it is fixed on an existing row and is the first thing to
    // choose on a new one.
    if (qryEstoque.state() == DatasetState::Edit) {
        dblkcbbMarca->setEnabled(false);
        dbcbbTipo_Produto->setFocus();
    } else if (qryEstoque.state() == DatasetState::Insert) {
        dblkcbbMarca->setEnabled(true);
        dblkcbbMarca->setFocus();
    }
    // Without the change right the sheet can be looked at but not saved.
    if (!direito(QStringLiteral("altera")))
        btnSalvar->setEnabled(false);
    // A row with a blank special tax situation shows NAO in the list.
    if (qryEstoque.isActive() && qryEstoque.fieldByName(QStringLiteral("situ_trib_especial")).asString().trimmed().isEmpty())
        dbcbbSitu_Trib_Especial->setCurrentIndex(dbcbbSitu_Trib_Especial->findText(QStringLiteral("NAO")));
}

// Reads the barcodes of the current product and brand. Call it again after each insertion or
// deletion, because the grid shows the result of the last open.
void TfrmCad_Estoque::carregaCodigosBarras()
{
    qryCodigo_Barras.close();
    qryCodigo_Barras.setSql(QStringLiteral("select * from produtos_codigo_barras where id_marca = :marca"
                                           " and id_produto in (:codigo, 0) order by id_produto_codigo_barra"));
    const bool linha = qryEstoque.isActive() && !qryEstoque.isEmpty();
    // Without a row both parameters become 0, so the query still opens. The `in (:codigo, 0)` also
    // brings this brand's barcodes stored under product 0.
    qryCodigo_Barras.setParam(QStringLiteral("marca"),
                              linha ? qryEstoque.fieldByName(QStringLiteral("codigo_marca")).asInteger() : 0);
    qryCodigo_Barras.setParam(QStringLiteral("codigo"),
                              linha ? qryEstoque.fieldByName(QStringLiteral("codigo")).asInteger() : 0);
    qryCodigo_Barras.open();
    dbgrdCodigo_Barras->reload();
}

// No is the preselected answer, and anything but Yes keeps the discount.
bool TfrmCad_Estoque::perguntaZerarDesconto(bool varejo)
{
    return dialogs().ask(QStringLiteral("Alerta"),
                         varejo ? QStringLiteral("Deseja zerar o desconto varejo?")
                                : QStringLiteral("Deseja zerar o desconto atacado?"),
                         MessageIcon::Question, DialogButtons(DialogButton::Yes) | DialogButton::No, DialogButton::No)
        == DialogButton::Yes;
}

// Runs when the cost box is left, for an existing row only; on a new row the cost changes no
// price. Whether prices or markups follow the cost is decided by regraCusto.
void TfrmCad_Estoque::dbedtPRECO_CUSTOExit()
{
    if (qryEstoque.state() != DatasetState::Edit)
        return;
    auto& empresa = context().dmgeral.qryEmpresa;
    // The company's markup_varejo column chooses the rule. With no company row, or without that
    // column, the markup counts as not variable.
    bool variavel = false;
    if (empresa.isActive() && !empresa.isEmpty())
        if (const auto* f = empresa.findField(QStringLiteral("markup_varejo")))
            variavel = f->asString().trimmed() == QLatin1String("VARIAVEL");
    // All seven values are read before the first is written, so the rule works on one consistent
    // picture and not on half-updated fields.
    PrecosMarkups p;
    p.custo = qryEstoque.fieldByName(QStringLiteral("preco_custo")).asDecimal();
    p.precoVarejo = qryEstoque.fieldByName(QStringLiteral("preco_varejo")).asDecimal();
    p.precoAtacado = qryEstoque.fieldByName(QStringLiteral("preco_atacado")).asDecimal();
    p.precoSite = qryEstoque.fieldByName(QStringLiteral("preco_site")).asDecimal();
    p.markupVarejo = qryEstoque.fieldByName(QStringLiteral("markup_varejo")).asDecimal();
    p.markupAtacado = qryEstoque.fieldByName(QStringLiteral("markup_atacado")).asDecimal();
    p.markupSite = qryEstoque.fieldByName(QStringLiteral("markup_site")).asDecimal();
    const PrecosMarkups n = regraCusto(p, variavel);
    // Each result goes through poe, so the values the rule left alone are not written again.
    poe(qryEstoque, "preco_varejo", n.precoVarejo);
    poe(qryEstoque, "preco_atacado", n.precoAtacado);
    poe(qryEstoque, "preco_site", n.precoSite);
    poe(qryEstoque, "markup_varejo", n.markupVarejo);
    poe(qryEstoque, "markup_atacado", n.markupAtacado);
    poe(qryEstoque, "markup_site", n.markupSite);
    calcula_liquido();
}

// Leaving a markup box sets the price from cost and markup; ajustaPreco goes the opposite way.
// Which box was left last therefore decides which of the two is derived.
void TfrmCad_Estoque::ajustaMarkup(bool varejo)
{
    if (!editando())
        return;
    const Decimal custo = qryEstoque.fieldByName(QStringLiteral("preco_custo")).asDecimal();
    // With a negative cost the price stays as it is and only the net boxes are refreshed.
    if (custo < Decimal(0)) {
        calcula_liquido();
        return;
    }
    const char* markup = varejo ? "markup_varejo" : "markup_atacado";
    const char* preco = varejo ? "preco_varejo" : "preco_atacado";
    const char* desconto = varejo ? "desconto_varejo" : "desconto_atacado";
    const Decimal m = qryEstoque.fieldByName(QLatin1String(markup)).asDecimal();
    // A markup of zero or less sets the price to 0. The user is then asked about the discount, but
    // only if there is one; answering No leaves the discount on the zero price.
    if (m <= Decimal(0)) {
        if (qryEstoque.fieldByName(QLatin1String(desconto)).asDecimal() > Decimal(0) && perguntaZerarDesconto(varejo))
            poe(qryEstoque, desconto, Decimal(0));
        poe(qryEstoque, preco, Decimal(0));
    } else {
        poe(qryEstoque, preco, precoPorMarkup(custo, m));
    }
    calcula_liquido();
}

void TfrmCad_Estoque::dbedtMARKUP_VAREJOExit()
{
    ajustaMarkup(true);
}

void TfrmCad_Estoque::dbedtMARKUP_ATACADOExit()
{
    ajustaMarkup(false);
}

// The site price follows its markup with no question about a discount, and a zero markup is
// calculated like any other. A negative cost leaves the price alone.
void TfrmCad_Estoque::dbedtMarkup_SiteExit()
{
    if (!editando())
        return;
    const Decimal custo = qryEstoque.fieldByName(QStringLiteral("preco_custo")).asDecimal();
    if (custo >= Decimal(0))
        poe(qryEstoque, "preco_site",
            precoPorMarkup(custo, qryEstoque.fieldByName(QStringLiteral("markup_site")).asDecimal()));
    calcula_liquido();
}

// Leaving a price box sets the markup from price and cost, the reverse of ajustaMarkup.
void TfrmCad_Estoque::ajustaPreco(bool varejo)
{
    if (!editando())
        return;
    const char* markup = varejo ? "markup_varejo" : "markup_atacado";
    const char* preco = varejo ? "preco_varejo" : "preco_atacado";
    const char* desconto = varejo ? "desconto_varejo" : "desconto_atacado";
    const Decimal custo = qryEstoque.fieldByName(QStringLiteral("preco_custo")).asDecimal();
    const Decimal p = qryEstoque.fieldByName(QLatin1String(preco)).asDecimal();
    // Without a cost or a positive price there is no ratio to work out, so the markup becomes 0.
    // As in ajustaMarkup, an existing discount is cleared only if the user agrees.
    if (custo.isZero() || p <= Decimal(0)) {
        if (qryEstoque.fieldByName(QLatin1String(desconto)).asDecimal() > Decimal(0) && perguntaZerarDesconto(varejo))
            poe(qryEstoque, desconto, Decimal(0));
        poe(qryEstoque, markup, Decimal(0));
    } else {
        poe(qryEstoque, markup, markupPorPreco(p, custo, 3));
    }
    calcula_liquido();
}

void TfrmCad_Estoque::dbedtPRECO_VAREJOExit()
{
    ajustaPreco(true);
}

void TfrmCad_Estoque::dbedtPRECO_ATACADOExit()
{
    ajustaPreco(false);
}

// Only the site markup changes here. The net boxes show retail and wholesale values, so they need
// no refresh.
void TfrmCad_Estoque::dbedtPreco_SiteExit()
{
    if (!editando())
        return;
    poe(qryEstoque, "markup_site",
        markupPorPreco(qryEstoque.fieldByName(QStringLiteral("preco_site")).asDecimal(),
                       qryEstoque.fieldByName(QStringLiteral("preco_custo")).asDecimal(), 3));
}

// A negative discount is raised to 0, and with no discount the net box reads 0,00, the same text
// calcula_liquido shows. A positive discount is left for the dataset's change event to display.
void TfrmCad_Estoque::dbedtDESCONTO_VAREJOExit()
{
    if (!editando())
        return;
    if (qryEstoque.fieldByName(QStringLiteral("desconto_varejo")).asDecimal() <= Decimal(0)) {
        poe(qryEstoque, "desconto_varejo", Decimal(0));
        edtPrecoLiquidoVarejo->setText(QStringLiteral("0,00"));
    }
}

void TfrmCad_Estoque::dbedtDESCONTO_ATACADOExit()
{
    if (!editando())
        return;
    // Only a negative value needs correcting: -5 becomes 0, while 0 is already right.
    if (qryEstoque.fieldByName(QStringLiteral("desconto_atacado")).asDecimal() < Decimal(0))
        poe(qryEstoque, "desconto_atacado", Decimal(0));
}

// Works backwards from a typed net price to the discount, which is the stored value; the net price
// itself is only shown.
void TfrmCad_Estoque::descontoPorLiquidoDigitado(bool varejo)
{
    if (!editando())
        return;
    Edit* box = varejo ? edtPrecoLiquidoVarejo : edtPrecoLiquidoAtacado;
    const char* desconto = varejo ? "desconto_varejo" : "desconto_atacado";
    const Decimal preco = qryEstoque.fieldByName(QLatin1String(varejo ? "preco_varejo" : "preco_atacado")).asDecimal();
    const QString texto = box->text().trimmed();
    // Without a price, or with the box emptied, there is nothing to work back from: the discount
    // goes to 0 and the box to 0,00.
    if (preco <= Decimal(0) || texto.isEmpty()) {
        box->setText(QStringLiteral("0,00"));
        poe(qryEstoque, desconto, Decimal(0));
        return;
    }
    // The box is plain text, so it is parsed here with a comma as the decimal mark. Text that is
    // not a number stays in the box and the discount is unchanged.
    const auto liquido = Decimal::tryParse(texto, QLatin1Char(','));
    if (!liquido) {
        dialogs().showMessage(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
        return;
    }
    // When no discount can be derived the stored one is kept. The refresh after it then replaces
    // the typed text with the net price that follows from the stored discount.
    if (const auto d = descontoPorLiquido(preco, *liquido))
        poe(qryEstoque, desconto, *d);
    calcula_liquido();
}

void TfrmCad_Estoque::edtPrecoLiquidoVarejoExit()
{
    descontoPorLiquidoDigitado(true);
}

void TfrmCad_Estoque::edtPrecoLiquidoAtacadoExit()
{
    descontoPorLiquidoDigitado(false);
}

// Fills the four net boxes from the current row and writes no field, so it can be called after any
// change. Outside edit or insert it leaves the boxes as they are.
void TfrmCad_Estoque::calcula_liquido()
{
    if (!editando())
        return;
    const Decimal custo = qryEstoque.fieldByName(QStringLiteral("preco_custo")).asDecimal();
    const auto mostra = [&](const char* preco, const char* desconto, Edit* liquido, Edit* markup) {
        const Decimal d = qryEstoque.fieldByName(QLatin1String(desconto)).asDecimal();
        // Without a discount the boxes read 0,00 and 0,000, not the full price.
        if (d <= Decimal(0)) {
            liquido->setText(QStringLiteral("0,00"));
            markup->setText(QStringLiteral("0,000"));
            return;
        }
        // Qualified with its namespace because this method has the same name and would hide the
        // free function.
        const LiquidoExibido e
            = produtos::calcula_liquido(qryEstoque.fieldByName(QLatin1String(preco)).asDecimal(), d, custo);
        liquido->setText(e.liquido);
        markup->setText(e.markup);
    };
    mostra("preco_varejo", "desconto_varejo", edtPrecoLiquidoVarejo, edtMarkupLiquidoVarejo);
    mostra("preco_atacado", "desconto_atacado", edtPrecoLiquidoAtacado, edtMarkupLiquidoAtacado);
}

// Checks in a fixed order: brand and sheet rules, numeric bounds, required boxes, then the user's
// confirmation. Each refusal returns with the row still in edit, so the user can correct it and
// save again.
void TfrmCad_Estoque::btnSalvarClick()
{
    if (!editando())
        return;
    // A quantity or price still in its box (typed, then the brand picked from its register) is read as typed.
    for (DataControl* c : controlsOf<DataControl>())
        c->dataLink().updateRecord();
    auto& conn = context().dmgeral.UniConnection1;
    const bool inserindo = qryEstoque.state() == DatasetState::Insert;
    const auto& marca = qryEstoque.fieldByName(QStringLiteral("codigo_marca"));
    const int codigo = qryEstoque.fieldByName(QStringLiteral("codigo")).asInteger();
    // On an existing row the brand is compared with its stored value. Only a changed brand is
    // looked up, since an unchanged one would find its own row and be taken for a duplicate. For
    // product 5 moved from brand 1 to 2, the count looks for a row 5/2.
    const bool outraMarca = !inserindo && marca.value() != marca.oldValue();
    bool marcaJaCadastrada = false;
    if ((inserindo || outraMarca) && !marca.isNull())
        marcaJaCadastrada = conn.selectValue(QStringLiteral("select count(*) from estoque where codigo = :codigo"
                                                            " and codigo_marca = :marca"),
                                             Params{{QStringLiteral("codigo"), codigo},
                                                    {QStringLiteral("marca"), marca.asInteger()}})
                                .toLongLong()
            > 0;
    FichaEstoque f;
    f.tipoProduto = qryEstoque.fieldByName(QStringLiteral("tipo_produto")).asString().trimmed();
    f.idAnp = qryEstoque.fieldByName(QStringLiteral("id_anp")).asInteger();
    f.ativo = qryEstoque.fieldByName(QStringLiteral("ativo")).asString().trimmed();
    f.estoque = qryEstoque.fieldByName(QStringLiteral("estoque")).asDecimal();
    f.descontoVarejo = qryEstoque.fieldByName(QStringLiteral("desconto_varejo")).asDecimal();
    f.descontoVarejoMax = qryEstoque.fieldByName(QStringLiteral("desconto_varejo_max")).asDecimal();
    f.descontoAtacado = qryEstoque.fieldByName(QStringLiteral("desconto_atacado")).asDecimal();
    f.descontoAtacadoMax = qryEstoque.fieldByName(QStringLiteral("desconto_atacado_max")).asDecimal();
    if (const auto recusa = verificaFichaEstoque(f, marcaJaCadastrada)) {
        dialogs().alert(recusa->titulo, recusa->mensagem);
        // Refusals about `ativo` also put the field back to SIM and take the user to that box; the
        // others only show their message.
        if (recusa->campo == QLatin1String("ativo")) {
            qryEstoque.fieldByName(QStringLiteral("ativo")).setAsString(QStringLiteral("SIM"));
            dbcbbAtivo->setFocus();
        }
        return;
    }
    // The bounds are checked again because the text handlers see typed input only. Prices and
    // markups worked out by the sheet are set with setAsDecimal and pass them by.
    QList<std::pair<QString, Decimal>> valores;
    for (const QString& coluna : colunasNumericasFicha())
        valores.append({coluna, qryEstoque.fieldByName(coluna).asDecimal()});
    if (const auto recusa = confereValoresFicha(valores)) {
        dialogs().alert(recusa->titulo, recusa->mensagem);
        return;
    }

    // Takes the four prices either as stored (old values) or as they stand now, so the two sets
    // can be compared.
    const auto precos = [this](bool gravado) {
        const auto v = [this, gravado](const char* c) {
            const auto& campo = qryEstoque.fieldByName(QString::fromLatin1(c));
            const QVariant x = gravado ? campo.oldValue() : campo.value();
            return platform::db::decimalOfValue(x);
        };
        return PrecosFicha{v("preco_custo"), v("preco_varejo"), v("preco_atacado"), v("preco_site")};
    };
    // Stays empty for a new row, which has no stored prices to compare with.
    std::optional<PrecosFicha> gravado;
    if (!inserindo)
        gravado = precos(true);
    const DatasAtualizacao datas = datasAtualizacao(gravado, precos(false), agora().date());
    const std::pair<const char*, const std::optional<QDate>*> carimbos[] = {{"atualizadoc", &datas.atualizadoc},
                                                                           {"atualizadov", &datas.atualizadov},
                                                                           {"atualizadoa", &datas.atualizadoa},
                                                                           {"atualizados", &datas.atualizados}};
    // Only the dates that datasAtualizacao filled are written; the other columns keep the date
    // they had.
    for (const auto& [c, d] : carimbos)
        if (*d)
            qryEstoque.fieldByName(QString::fromLatin1(c)).setAsDate(**d);
    // Cleared at each save that gets this far, whether or not a price changed.
    qryEstoque.fieldByName(QStringLiteral("atualizado_site")).clear();

    QString nome;
    // Returns the first empty required box and puts its label into `nome`; null means none is
    // empty. The box is brought to the front for the user.
    if (QWidget* vazio = campoObrigatorioVazio(nome)) {
        dialogs().alert(QStringLiteral("Erro"), QStringLiteral("O campo ") + nome + QStringLiteral(" é obrigatório"));
        bringToFront(vazio);
        return;
    }
    // Yes is preselected here, unlike the discount questions. Any other answer leaves the row in
    // edit and writes nothing.
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente salvar?"), MessageIcon::Information,
                      DialogButtons(DialogButton::Yes) | DialogButton::No, DialogButton::Yes)
        != DialogButton::Yes) {
        edtCodigo_Barras->setFocus();
        return;
    }
    bool repetido = false;
    try {
        // Only EstoqueError is handled here; other errors go on to the caller with the sheet still
        // open.
        repetido = salva();
    } catch (const EstoqueError&) {
        // The stock row went away at another workstation: nothing was written.
        dialogs().alert(QStringLiteral("Alerta"), shell::kRegistroAlterado);
        // The edit is dropped before the refresh, so the reread rows replace what was typed. The
        // sheet then closes, as the row it was editing no longer exists.
        qryEstoque.cancel();
        qryEstoque.refresh();
        habilita(false);
        habilita_navegacao(true);
        close();
        return;
    }
    habilita(false);
    habilita_navegacao(true);
    edtCodigo_Barras->clear();
    // A repeated barcode is only reported: the row and the other barcodes are already committed.
    if (repetido)
        dialogs().showMessage(QStringLiteral("Código de barras informado já existe cadastrado"));
    close();
}

// Expects a checked row in edit or insert. Returns true when a waiting barcode turned out to be
// registered already; failures come out as exceptions.
bool TfrmCad_Estoque::salva()
{
    // The row, its quantity change and the barcodes typed before it had a product are one
    // transaction, and the change is measured against the quantity stored under the row lock, so
    // a sale posted since the sheet was read is kept and nothing is stored without its row.
    auto& conn = context().dmgeral.UniConnection1;
    const bool inserindo = qryEstoque.state() == DatasetState::Insert;
    // Read before anything is written, because the insert path sets the field to 0.
    const Decimal novo = qryEstoque.fieldByName(QStringLiteral("estoque")).asDecimal();
    const int codigo = qryEstoque.fieldByName(QStringLiteral("codigo")).asInteger();
    const int marca = qryEstoque.fieldByName(QStringLiteral("codigo_marca")).asInteger();
    const int usuario = idUsuario();
    bool repetido = false;
    // Silences the change handler while the quantity is set and the row posted. Both ways out must
    // reset it, or the net boxes would stop following changes.
    m_salvando = true;
    try {
        platform::db::Transaction tx(conn);
        // A new row is posted with quantity 0 and then adjusted, so its opening stock is a change
        // like any other: 5 typed gives 0 first and then a change of 5. On an existing row the
        // adjustment comes first: with 10 stored and 12 typed it measures 2, whereas posting 12
        // beforehand would leave no difference to measure.
        if (inserindo) {
            qryEstoque.fieldByName(QStringLiteral("estoque")).setAsDecimal(Decimal(0));
            qryEstoque.post();
            (void)acertaEstoque(conn, codigo, marca, novo, usuario, agora());
        } else {
            (void)acertaEstoque(conn, codigo, marca, novo, usuario, agora());
            qryEstoque.post();
        }
        // Without a product number the barcodes go on waiting. In the loop the insertion stands to
        // the left of `||`, so it runs for each code; with `repetido` first, the codes after a
        // repeated one would be skipped.
        if (codigo > 0)
            for (const QString& c : std::as_const(m_codigosPendentes))
                repetido = adicionaCodigoBarras(conn, codigo, marca, c) == InclusaoCodigoBarras::JaExiste || repetido;
        tx.commit();
    } catch (...) {
        m_salvando = false;
        throw;
    }
    m_salvando = false;
    // Emptied only after the commit, so a failed save keeps the barcodes for the next try.
    if (codigo > 0)
        m_codigosPendentes.clear();
    // The adjustment writes to the database directly, so the dataset has to be read again to show
    // the stored quantity. The bookmark brings the cursor back to the same brand.
    const platform::db::Bookmark marcaLinha = qryEstoque.bookmark();
    qryEstoque.refresh();
    (void)qryEstoque.gotoBookmark(marcaLinha);
    return repetido;
}

// Cancelling is refused while the product has no stored stock row. The count asks the database, so
// a new row not yet saved does not count.
void TfrmCad_Estoque::btnCancelaClick()
{
    const int codigo = qryEstoque.isActive() ? qryEstoque.fieldByName(QStringLiteral("codigo")).asInteger() : 0;
    const qint64 linhas = context()
                              .dmgeral.UniConnection1
                              .selectValue(QStringLiteral("select count(*) from estoque where codigo = :codigo"),
                                           Params{{QStringLiteral("codigo"), codigo}})
                              .toLongLong();
    if (linhas == 0) {
        dialogs().showMessage(QStringLiteral("Cadastro da ficha de estoque é obrigatório"));
        return;
    }
    edtCodigo_Barras->clear();
    TfrmCad_Modelo::btnCancelaClick();
    // Closes only if the base class really ended the edit; otherwise the sheet stays open with the
    // row as it was.
    if (qryEstoque.state() == DatasetState::Browse)
        close();
}

void TfrmCad_Estoque::btnSairClick()
{
    // A new row has to be ended through save or cancel, where the rule of at least one stock row
    // is checked.
    if (qryEstoque.state() == DatasetState::Insert)
        return;
    edtCodigo_Barras->clear();
    close();
}

void TfrmCad_Estoque::btnExcluirClick()
{
    // Stock rows are never deleted here.
}

void TfrmCad_Estoque::btnModificarClick()
{
    TfrmCad_Modelo::btnModificarClick();
    pgcOpcoes->setCurrentWidget(tsDetalhe);
}

// Starts another brand row for the product that is current in qryProdutos.
void TfrmCad_Estoque::btnNovoClick()
{
    TfrmCad_Modelo::btnNovoClick();
    // The base class may not have started an insert, and the defaults below must not overwrite an
    // existing row.
    if (qryEstoque.state() != DatasetState::Insert)
        return;
    const auto& produtos = context().dmgeral.qryProdutos;
    // Falls back to 0 when no product is open.
    const int id = produtos.isActive() && !produtos.isEmpty()
                       ? produtos.fieldByName(QStringLiteral("id_produto")).asInteger()
                       : 0;
    novaLinha(qryEstoque, id, QStringLiteral("NAO"), agora().date());
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    dblkcbbMarca->setFocus();
}

void TfrmCad_Estoque::speedbutton1Click()
{
    // The address is set before the base method runs, so that it finds this sheet's page. Without
    // a help site the address is left as it was.
    if (!siteAjuda.isEmpty())
        endereco_ajuda = siteAjuda + QStringLiteral("ajuda/manual/cadastro/estoque");
    TfrmCad_Modelo::speedbutton1Click();
}

// Opens the brand register beside the list and lets the chosen brand come back to it. Only for a
// new row, as the brand is fixed afterwards.
void TfrmCad_Estoque::btnMarcaClick()
{
    if (qryEstoque.state() != DatasetState::Insert)
        return;
    // The context may have no window function, or the function no such window; both cases end in
    // the same message.
    auto* w = context().janela ? context().janela(QStringLiteral("TfrmCad_Marca")) : nullptr;
    if (!w) {
        dialogs().showMessage(shell::kTelaIndisponivel.toString());
        return;
    }
    (void)shell::ui::cadastraDaLista(*w, *dblkcbbMarca);
}

// Works like btnMarcaClick for the other list, but on an existing row too, since this value is not
// part of the key.
void TfrmCad_Estoque::SpeedButton2Click()
{
    if (!editando())
        return;
    auto* w = context().janela ? context().janela(QStringLiteral("TfrmCad_Anp")) : nullptr;
    if (!w) {
        dialogs().showMessage(shell::kTelaIndisponivel.toString());
        return;
    }
    (void)shell::ui::cadastraDaLista(*w, *dblkcbbAnp);
}

// Adds a barcode in one of two ways. With a product number it is stored at once and stays even if
// the sheet is cancelled later; without one it waits in m_codigosPendentes for salva.
void TfrmCad_Estoque::btn1Click()
{
    const QString digitado = edtCodigo_Barras->text().trimmed();
    if (digitado.isEmpty()) {
        dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("Digite o código de barras"));
        return;
    }
    const int marca = qryEstoque.isActive() ? qryEstoque.fieldByName(QStringLiteral("codigo_marca")).asInteger() : 0;
    // A barcode belongs to a product and a brand, so a brand must be chosen first.
    if (marca == 0) {
        dialogs().alert(QStringLiteral("Alerta"),
                        QStringLiteral("Salve o item de estoque antes de incluir um código de barras"));
        return;
    }
    // The company's zero_balanca setting steers how the typed code is completed. It stays empty
    // when there is no company row or no such column.
    auto& empresa = context().dmgeral.qryEmpresa;
    QString zeroBalanca;
    if (empresa.isActive() && !empresa.isEmpty())
        if (const auto* f = empresa.findField(QStringLiteral("zero_balanca")))
            zeroBalanca = f->asString().trimmed();
    const QString codigoBarras = completaCodigoBarras(digitado, zeroBalanca);
    auto& conn = context().dmgeral.UniConnection1;
    const int codigo = qryEstoque.fieldByName(QStringLiteral("codigo")).asInteger();
    bool existe = false;
    if (codigo > 0) {
        existe = adicionaCodigoBarras(conn, codigo, marca, codigoBarras) == InclusaoCodigoBarras::JaExiste;
    } else {
        // The kSemGtin code may be repeated and skips the check. Other codes are looked for among
        // the waiting ones and in the whole table, whatever their product or brand, so a duplicate
        // is noticed now and not at the save.
        existe = codigoBarras != kSemGtin
            && (m_codigosPendentes.contains(codigoBarras)
                || conn.selectValue(QStringLiteral("select count(*) from produtos_codigo_barras where codigo_barras = :c"),
                                    Params{{QStringLiteral("c"), codigoBarras}})
                           .toLongLong()
                       > 0);
        if (!existe)
            m_codigosPendentes << codigoBarras;
    }
    // The typed text stays in its box, so it can be corrected.
    if (existe) {
        dialogs().showMessage(QStringLiteral("Código de barras informado já existe cadastrado"));
        return;
    }
    carregaCodigosBarras();
    edtCodigo_Barras->clear();
    dbcbbAtivo->setFocus();
}

// Deletes the barcode under the grid's cursor at once, apart from the sheet's own save; cancelling
// the sheet does not bring it back.
void TfrmCad_Estoque::btn2Click()
{
    if (!qryCodigo_Barras.isActive() || qryCodigo_Barras.isEmpty())
        return;
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar?"), MessageIcon::Question,
                      DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        != DialogButton::Ok)
        return;
    // Deleted by its own row id, so the same code in another row is untouched.
    apagaCodigoBarras(context().dmgeral.UniConnection1,
                      qryCodigo_Barras.fieldByName(QStringLiteral("id_produto_codigo_barra")).asInteger());
    carregaCodigosBarras();
}

// Shows the purchase details of the current product and brand. Without the window or without a row
// the button does nothing.
void TfrmCad_Estoque::btn3Click()
{
    auto* w = platform::ui::windowAs<TfrmDetalhes_Compra>(
        context().janela ? context().janela(QStringLiteral("TfrmDetalhes_Compra")) : nullptr);
    if (!w || !qryEstoque.isActive() || qryEstoque.isEmpty())
        return;
    // The window is loaded before it is shown, because the modal call returns only once the user
    // closes it.
    w->abre(qryEstoque.fieldByName(QStringLiteral("codigo")).asInteger(),
            qryEstoque.fieldByName(QStringLiteral("codigo_marca")).asInteger());
    (void)shell::ui::mostraModal(*w);
}

} // namespace kiv::registers::produtos::ui
