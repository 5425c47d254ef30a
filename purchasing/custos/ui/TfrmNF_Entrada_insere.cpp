/*
 * Adds one typed item to an incoming invoice: the product is given, and the user enters CFOP,
 * quantity and price. Saving collects the fields, the stock movement found for the CFOP and the
 * invoice's nature of operation, and lets montaItemManual check them and work out the columns. The
 * result goes into the item dataset when the opener gave one, otherwise into the property "item".
 * Leaving a field triggers a check of the CFOP or formats the number, but saving does not rely on
 * that and looks the movement up again.
 */
#include "purchasing/custos/ui/TfrmNF_Entrada_insere.h"

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "purchasing/custos/ui/CamposCustos.h"
#include "purchasing/custos/ItemManualNf.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/TfrmCad_Auxiliar.h"
#include "shell/uFuncoes_Impostos.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kiv::purchasing::custos::ui {

using platform::ui::guarded;

namespace {

// The product's data can be read and copied here but not typed over, so what is saved is what the
// opener handed in.
QLineEdit* somenteLeitura(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    return e;
}

} // namespace

TfrmNF_Entrada_insere::TfrmNF_Entrada_insere(ServicosCustos servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmNF_Entrada_insere"));
    setWindowTitle(QStringLiteral("NF Entrada Item"));
    setEnterAsTab(true);
    auto* layout = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    edtProduto = somenteLeitura(this, "edtProduto");
    edtMarca = somenteLeitura(this, "edtMarca");
    edtCodigo = somenteLeitura(this, "edtCodigo");
    edtFornecedor = somenteLeitura(this, "edtFornecedor");
    edtNcm = somenteLeitura(this, "edtNcm");
    edtCodigo_Barras = somenteLeitura(this, "edtCodigo_Barras");
    edtUnidade = somenteLeitura(this, "edtUnidade");
    edtId_Produto = somenteLeitura(this, "edtId_Produto");
    // The two id fields are in no form row and stay hidden. They carry the product's and the
    // brand's ids as text from the opener to btnGravarClick.
    edtId_Produto->hide();
    edtId_Marca = somenteLeitura(this, "edtId_Marca");
    edtId_Marca->hide();
    edtCfop = new QLineEdit(this);
    edtCfop->setObjectName(QStringLiteral("edtCfop"));
    soNumeros(edtCfop, false);
    edtCfop->installEventFilter(this);
    btnCfop = new QPushButton(QStringLiteral("..."), this);
    btnCfop->setObjectName(QStringLiteral("btnCfop"));
    edtQtde = new QLineEdit(this);
    edtQtde->setObjectName(QStringLiteral("edtQtde"));
    soNumeros(edtQtde, true);
    edtQtde->installEventFilter(this);
    edtPreco_Compra = new QLineEdit(this);
    edtPreco_Compra->setObjectName(QStringLiteral("edtPreco_Compra"));
    soNumeros(edtPreco_Compra, true);
    edtPreco_Compra->installEventFilter(this);
    f->addRow(QStringLiteral("Produto"), edtProduto);
    f->addRow(QStringLiteral("Marca"), edtMarca);
    f->addRow(QStringLiteral("Código"), edtCodigo);
    f->addRow(QStringLiteral("Forcenecedor"), edtFornecedor);
    f->addRow(QStringLiteral("NCM"), edtNcm);
    f->addRow(QStringLiteral("Cód Barras"), edtCodigo_Barras);
    f->addRow(QStringLiteral("UN"), edtUnidade);
    auto* cfop = new QHBoxLayout;
    cfop->addWidget(edtCfop);
    cfop->addWidget(btnCfop);
    f->addRow(QStringLiteral("CFOP"), cfop);
    f->addRow(QStringLiteral("Qtde"), edtQtde);
    f->addRow(QStringLiteral("Pr. Compra"), edtPreco_Compra);
    layout->addLayout(f);
    auto* botoes = new QHBoxLayout;
    btnGravar = new QPushButton(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addStretch();
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    setCancelButton(btnCancelar);
    connect(btnGravar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnGravarClick(); }); });
    connect(btnCfop, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnCfopClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmNF_Entrada_insere::onShow()
{
    // Removes the item of an earlier showing, so that after a cancel the opener does not find and
    // append it again.
    setProperty("item", QVariant());
    // An opener without datasets hands the product over as properties.
    if (property("id_produto").isValid()) {
        // Once "id_produto" is present all nine fields are filled from properties, and one that is
        // missing empties its field, so no value of a previous product stays behind. Without
        // "id_produto" the fields keep what was put in them.
        const std::pair<QLineEdit*, const char*> campos[] = {
            {edtId_Produto, "id_produto"}, {edtId_Marca, "id_marca"}, {edtCodigo, "codigo_produto"},
            {edtProduto, "descricao"},     {edtMarca, "marca"},       {edtFornecedor, "codigo_prod_fornec"},
            {edtNcm, "ncm"},               {edtCodigo_Barras, "cean"}, {edtUnidade, "ucom"}};
        for (const auto& [campo, nome] : campos)
            campo->setText(property(nome).toString().trimmed());
    }
    edtCfop->setFocus();
}

// Opens the stock movement window and takes the code of the row it stands on when closed. If its
// table is closed or empty, the CFOP typed so far is kept.
void TfrmNF_Entrada_insere::btnCfopClick()
{
    QDialog* w = m_s.janela ? m_s.janela(QStringLiteral("TfrmCad_Mov_Estoque")) : nullptr;
    if (!w)
        return;
    w->exec();
    const platform::db::Dataset* q = shell::ui::tabelaCadastro(*w);
    if (q && q->isActive() && !q->isEmpty())
        edtCfop->setText(q->fieldByName(QStringLiteral("codigo")).asString().trimmed());
}

// Warns about the CFOP when its field is left. The warning does not hold the user there; whether
// the item can be saved is decided in btnGravarClick.
void TfrmNF_Entrada_insere::edtCfopExit()
{
    const QString cfop = edtCfop->text().trimmed();
    // The length is tested first, so the database is asked about "1102" but not about "110", which
    // counts as not existing right away.
    const bool existe = cfop.size() == 4
        && !m_s.conn->selectValue(QStringLiteral("select codigo from movimentoestoque where codigo = :c"),
                                  {{QStringLiteral("c"), cfop}})
                .isNull();
    const QString aviso = avisoCfop(cfop, existe);
    if (!aviso.isEmpty())
        m_s.dialogs->alert(QStringLiteral("Alerta"), aviso);
}

// Checks and stores the item. Everything is worked out by montaItemManual before the first write,
// so a refused item changes neither the datasets nor the properties read by the opener.
void TfrmNF_Entrada_insere::btnGravarClick()
{
    EntradaItemManual e;
    e.cfop = edtCfop->text();
    e.qtde = edtQtde->text();
    e.preco = edtPreco_Compra->text();
    // A null here can mean two things: there is no such movement, or its informapreco is empty.
    // The second query tells them apart.
    const QVariant preco = m_s.conn->selectValue(QStringLiteral("select informapreco from movimentoestoque where codigo = :c"),
                                                 {{QStringLiteral("c"), e.cfop.trimmed()}});
    // The movement is filled in just for a CFOP that exists. Its flag is true for the exact text
    // "SIM"; other text, or null, makes it false.
    if (!e.cfop.trimmed().isEmpty()
        && !m_s.conn->selectValue(QStringLiteral("select 1 from movimentoestoque where codigo = :c"),
                                  {{QStringLiteral("c"), e.cfop.trimmed()}})
                .isNull())
        e.movimento = TipoMovimento {preco.toString().trimmed() == QLatin1String("SIM")};
    e.idProduto = edtId_Produto->text();
    e.idMarca = edtId_Marca->text();
    e.codigoFornecedor = edtFornecedor->text();
    e.ncm = edtNcm->text();
    e.codigoBarras = edtCodigo_Barras->text();
    e.unidade = edtUnidade->text();
    // For both values a property set by the opener goes before the dialog's own member, even when
    // the property holds zero.
    e.multiploEntrada = property("multiplo_entrada").isValid() ? property("multiplo_entrada").toInt() : multiplo_entrada;
    e.precoVarejo = property("preco_varejo").isValid() ? property("preco_varejo") : preco_varejo;
    // The invoice's own values come from its dataset when there is one and from properties
    // otherwise. A column that the dataset lacks leaves the value as it was initialised.
    if (!dsNf_Entrada) {
        e.natopNota = property("natop").toString().trimmed();
        e.tipoEntradaNota = property("tipo_entrada").toString().trimmed();
    } else {
        if (auto* f = dsNf_Entrada->findField(QStringLiteral("natop")))
            e.natopNota = f->asString().trimmed();
        if (auto* f = dsNf_Entrada->findField(QStringLiteral("tipo_entrada")))
            e.tipoEntradaNota = f->asString().trimmed();
    }
    // The CFOP conversion is passed in as a function, with a second one inside it that shows its
    // messages, so montaItemManual itself needs no access to the dialogs.
    const ResultadoItemManual r =
        montaItemManual(e, [this](const QString& c) { return shell::converte_cfop_entrada(c, [this](const QString& m) {
                                                          m_s.dialogs->showMessage(m);
                                                      }); });
    if (!r.ok) {
        if (r.alerta)
            m_s.dialogs->alert(QStringLiteral("Alerta"), r.mensagem);
        else
            m_s.dialogs->showMessage(r.mensagem);
        // Takes the user to the field that caused the refusal. For a result that names none of the
        // three, the focus stays where it is.
        QLineEdit* foco = r.foco == FocoItem::Cfop ? edtCfop
            : r.foco == FocoItem::Qtde             ? edtQtde
            : r.foco == FocoItem::Preco            ? edtPreco_Compra
                                                   : nullptr;
        if (foco)
            foco->setFocus();
        return;
    }
    if (!dsItens) {
        // For the opener to append: the item's columns and the invoice's nature of operation.
        QVariantMap item;
        for (const auto& [coluna, valor] : r.colunas)
            item.insert(coluna, valor);
        // The nature of operation is replaced when the item produced one; an empty result keeps
        // the value the opener had set.
        if (!r.natop.isEmpty())
            setProperty("natop", r.natop);
        setProperty("item", item);
    }
    if (!r.natop.isEmpty() && dsNf_Entrada) {
        if (auto* f = dsNf_Entrada->findField(QStringLiteral("natop"))) {
            // The invoice row is put into edit if it was not yet, and is not posted here: the new
            // value stays pending in that row.
            if (!dsNf_Entrada->isEditing())
                dsNf_Entrada->edit();
            f->setValue(r.natop);
        }
    }
    if (dsItens) {
        // altera(false) before the append is paired with altera(true) on both ways out, after the
        // post and after a failure. A new exit from this block needs the same call.
        if (altera)
            altera(false);
        try {
            dsItens->append();
            // Columns that the item dataset does not have are skipped; the others are set before
            // the single post.
            for (const auto& [coluna, valor] : r.colunas)
                if (auto* f = dsItens->findField(coluna))
                    f->setValue(valor);
            dsItens->post();
        } catch (const std::exception&) {
            // The append is dropped and the dialog stays, as the user left it.
            if (dsItens->isEditing())
                dsItens->cancel();
            if (altera)
                altera(true);
            return;
        }
        if (altera)
            altera(true);
    }
    // Reached once the item is posted or left in the property, so an accepted dialog means there
    // is an item.
    accept();
}

// Reacts when one of the three input fields loses the focus, then lets the base class handle the
// event as usual. The CFOP check queries the database, so it runs inside guarded like the button
// handlers.
bool TfrmNF_Entrada_insere::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut) {
        if (objeto == edtCfop)
            guarded(this, [this] { edtCfopExit(); });
        else if (objeto == edtQtde || objeto == edtPreco_Compra) {
            // The cast is sound because the object was just compared with two QLineEdit pointers.
            auto* e = static_cast<QLineEdit*>(objeto);
            e->setText(formataValor(e->text()));
        }
    }
    return BaseWindow::eventFilter(objeto, evento);
}

} // namespace kiv::purchasing::custos::ui
