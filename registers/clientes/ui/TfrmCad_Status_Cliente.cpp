/*
 * Edits the customer statuses through the qryStatus_Cliente dataset that DadosClientes keeps for
 * the data module, with the saving, searching and paging left to the base register. The colour is
 * the exception to data binding: mostraCor copies it from the row into a plain combo box, and
 * btnSalvarClick copies it back just before the base saves. FormShow checks the access right first
 * and opens the query only when it is granted. Because the dataset is shared, its SQL, sort order
 * and field handlers set here are seen by its other users too.
 */
#include "registers/clientes/ui/TfrmCad_Status_Cliente.h"

#include "platform/ui/ColorText.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "registers/clientes/DadosClientes.h"
#include "registers/clientes/ui/SatelitesFicha.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QTabWidget>

namespace kiv::registers::clientes::ui {

using namespace platform::ui;

namespace {

// Builds the small swatch shown beside a colour name. Qt's one-pixel outline reaches one pixel
// beyond the given width and height, so 15 by 11 covers the border of the 16 by 12 pixmap exactly.
// The painter is a temporary that ends with its statement, which it must do before the pixmap is
// copied into the icon.
QIcon amostra(const QColor& cor)
{
    QPixmap p(16, 12);
    p.fill(cor);
    QPainter(&p).drawRect(0, 0, 15, 11);
    return QIcon(p);
}

} // namespace

TfrmCad_Status_Cliente::TfrmCad_Status_Cliente(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent)
{
    setObjectName(QStringLiteral("frmCad_Status_Cliente"));
    setWindowTitle(QStringLiteral("Manutenção de Tabela Auxiliar - Status de Cliente"));
    // The parameter has already been moved into the base and also hides the context() accessor,
    // hence the explicit this->.
    dsTabela->setDataset(&DadosClientes::de(this->context().dmgeral).qryStatus_Cliente);

    FichaSatelite ficha(tsDetalhe, dsTabela, QStringLiteral("Status de cliente"));
    edtCodigo = ficha.campo<DbEdit>("edtCodigo", "codigo", QStringLiteral("Código"), 0, 0);
    edtCodigo->setReadOnly(true);
    edtCodigo->setFixedWidth(90);
    edtDescricao = ficha.campo<DbEdit>("edtDescricao", "descricao", QStringLiteral("Descrição"), 1, 0, 2);
    edtDescricao->setCharCase(CharCase::Upper);
    edtDescricao->setMaxLength(10);
    setTag(edtDescricao, 1);
    cbbVenda = ficha.campo<DbComboBox>("cbbVenda", "venda", QStringLiteral("Permite Venda Prazo"), 2, 0);
    cbbVenda->addItems({QStringLiteral("SIM"), QStringLiteral("NAO")});
    setTag(cbbVenda, 1);
    cbbCor = new QComboBox(ficha.box());
    cbbCor->setObjectName(QStringLiteral("cbbCor"));
    // Each standard name must be one that colorFromText understands, since its result is
    // dereferenced unchecked. The QColor is stored as item data, and that is what btnSalvarClick
    // reads back.
    for (const QString& nome : standardColorNames())
        cbbCor->addItem(amostra(*colorFromText(nome)), colorDisplayName(nome), *colorFromText(nome));
    ficha.adiciona(new QLabel(QStringLiteral("Cor"), ficha.box()), 3, 0);
    ficha.adiciona(cbbCor, 4, 0);
    ficha.estica(1);

    dbgrdDBGrd1->setColumns({{QStringLiteral("codigo"), QStringLiteral("Código"), 70, false},
                             {QStringLiteral("descricao"), QStringLiteral("Descrição"), 260},
                             {QStringLiteral("venda"), QStringLiteral("Permite Venda Prazo"), 150},
                             {QStringLiteral("cor"), QStringLiteral("Cor"), 120}});
    dbgrdDBGrd1->onDblClick = [this] { DBGrd1DblClick(); };
    dbgrdDBGrd1->onKeyDown = [this](QKeyEvent& e) { return DBGrd1KeyDown(e); };
    // Only a notification without a field refreshes the box. While a row is edited, `cor` still
    // holds the old colour until saving, so refreshing on every field change would throw away the
    // colour just picked.
    dsTabela->onDataChange = [this](platform::db::Field* f) {
        if (!f)
            mostraCor();
    };
}

void TfrmCad_Status_Cliente::mostraCor()
{
    auto& q = DadosClientes::de(context().dmgeral).qryStatus_Cliente;
    // A closed or empty dataset gives no colour and takes the same fallback as an unreadable text.
    const std::optional<QColor> cor = q.isActive() && !q.isEmpty()
                                          ? colorFromText(q.fieldByName(QStringLiteral("cor")).asString().trimmed())
                                          : std::nullopt;
    // A text that names no colour shows the window colour.
    const QColor mostrada = cor ? *cor : palette().color(QPalette::Window);
    // The colour goes through its stored text to its display name, the same wording as the items,
    // so that findText can match it.
    const QString texto = colorDisplayName(colorToText(mostrada));
    int i = cbbCor->findText(texto);
    // A colour outside the standard list gets its own item on first use. Later rows with the same
    // colour find that item, so it is added once.
    if (i < 0) {
        cbbCor->addItem(amostra(mostrada), texto, mostrada);
        i = cbbCor->count() - 1;
    }
    cbbCor->setCurrentIndex(i);
}

void TfrmCad_Status_Cliente::FormShow()
{
    codigo_acesso = QStringLiteral("A2500");
    if (!acessoLiberado()) {
        // Without the right the base still handles the showing of the window, but the query is
        // neither closed nor reopened here.
        TfrmCad_Modelo::FormShow();
        return;
    }
    auto& q = DadosClientes::de(context().dmgeral).qryStatus_Cliente;
    q.close();
    q.setSql(QStringLiteral("select * from statuscliente"));
    q.open();
    q.fieldByName(QStringLiteral("descricao")).setDisplayLabel(QStringLiteral("Descrição"));
    q.fieldByName(QStringLiteral("venda")).setDisplayLabel(QStringLiteral("Permite Venda Prazo"));
    // The grid reads the colour's name, the table keeps its stored form.
    q.fieldByName(QStringLiteral("cor")).onGetText = [](const platform::db::Field& f, QString& texto, bool exibicao) {
        // With exibicao true the handler gives the display name, otherwise the stored text
        // unchanged, so reading the field as text does not replace the value by its label.
        texto = exibicao ? colorDisplayName(f.asString().trimmed()) : f.asString();
    };
    // The SQL has no order by; the sorting by description comes from this index.
    q.setIndexFieldNames(QStringLiteral("descricao"));
    q.first();
    mostraCor();
    TfrmCad_Modelo::FormShow();
}

void TfrmCad_Status_Cliente::edtPesquisaChange()
{
    // The filter is set before the base handler runs, which is the one that goes on with the
    // search.
    filtro_pesquisa = filtroLike(QStringLiteral("descricao"), edtPesquisa->text());
    TfrmCad_Modelo::edtPesquisaChange();
    // Column 0 is the code, by the order given to setColumns in the constructor. Reordering the
    // columns there means changing this index.
    dbgrdDBGrd1->setColumnVisible(0, false);
}

void TfrmCad_Status_Cliente::btnNovoClick()
{
    TfrmCad_Modelo::btnNovoClick();
    // The description sits on the detail page, and a control on a hidden page cannot hold the
    // keyboard focus, so the page is switched first.
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    edtDescricao->setFocus();
}

void TfrmCad_Status_Cliente::btnModificarClick()
{
    TfrmCad_Modelo::btnModificarClick();
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    edtDescricao->setFocus();
}

void TfrmCad_Status_Cliente::habilita(bool valor)
{
    TfrmCad_Modelo::habilita(valor);
    // The colour box is a plain QComboBox with no data source, so it is enabled and disabled by
    // hand along with the bound fields.
    cbbCor->setEnabled(valor);
}

void TfrmCad_Status_Cliente::btnSalvarClick()
{
    auto& q = DadosClientes::de(context().dmgeral).qryStatus_Cliente;
    // The colour must be in the row before the base saves it. Outside editing the field is left
    // alone, and an index of -1 means there is no item whose colour could be read.
    if (q.isEditing() && cbbCor->currentIndex() >= 0)
        q.fieldByName(QStringLiteral("cor")).setAsString(colorToText(cbbCor->currentData().value<QColor>()));
    TfrmCad_Modelo::btnSalvarClick();
}

} // namespace kiv::registers::clientes::ui
