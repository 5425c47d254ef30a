/*
 * Registers a new product out of an invoice item and hands its identity back to the opener.
 * Showing the dialog reloads the lists, suggests a product code and copies in the item's values
 * left as properties. Cadastrar then gathers the fields, the item's tax columns and the supplier
 * into one record for cadastraProdutoNf. After a success the new ids go out as dialog properties,
 * then into the item dataset if there is one, and the chosen picture is stored last. The suggested
 * code and the picture path are kept between showing and saving, so the opener must set its inputs
 * before the dialog is shown.
 */
#include "purchasing/custos/ui/TfrmEstoque_Lancamento_Dcto_Cad_Prod.h"

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "purchasing/custos/ui/CamposCustos.h"
#include "purchasing/custos/ItemManualNf.h"
#include "purchasing/custos/NovoProdutoNf.h"
#include "registers/produtos/FotosProduto.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/TfrmCad_Auxiliar.h"
#include "registers/ui/EscolhaGrupos.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

namespace kiv::purchasing::custos::ui {

using platform::ui::guarded;

namespace {

QLineEdit* campo(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

QComboBox* lista(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// Puts a field and its "..." button in one widget, so that a form row can take both. The stretch
// of 1 gives the spare width to the field. The layout makes the box the parent of both widgets,
// whichever parent they were created with.
QWidget* comBotao(QWidget* pai, QWidget* w, QPushButton* b)
{
    auto* box = new QWidget(pai);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(w, 1);
    l->addWidget(b);
    return box;
}

// Code of the selected entry, or 0 when nothing is selected. carrega stores codes as text, so an
// entry holding "12" comes back as 12, and text that is not a whole number also gives 0.
int codigo(const QComboBox* c) { return c->currentIndex() >= 0 ? c->currentData().toInt() : 0; }

} // namespace

// Builds both tabs and connects the buttons. The widget pointers have no initial value in the
// class, so each must be created here before a click or a focus event can reach it.
TfrmEstoque_Lancamento_Dcto_Cad_Prod::TfrmEstoque_Lancamento_Dcto_Cad_Prod(ServicosCustos servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmEstoque_Lancamento_Dcto_Cad_Prod"));
    setWindowTitle(QStringLiteral("Cadastro Produto"));
    setEnterAsTab(true);
    auto* layout = new QVBoxLayout(this);
    pgcDados = new QTabWidget(this);
    pgcDados->setObjectName(QStringLiteral("pgcDados"));
    auto* dados = new QWidget(pgcDados);
    auto* f = new QFormLayout(dados);
    cbbGrupo1 = lista(dados, "cbbGrupo1");
    cbbGrupo2 = lista(dados, "cbbGrupo2");
    cbbGrupo3 = lista(dados, "cbbGrupo3");
    btnGrupos = new QPushButton(QStringLiteral("..."), dados);
    btnGrupos->setObjectName(QStringLiteral("btnGrupos"));
    edtCodigo_Produto = campo(dados, "edtCodigo_Produto");
    cbbMarca = lista(dados, "cbbMarca");
    btnMarca = new QPushButton(QStringLiteral("..."), dados);
    btnMarca->setObjectName(QStringLiteral("btnMarca"));
    cbbCclasstrib = lista(dados, "cbbCclasstrib");
    btnCclasstrib = new QPushButton(QStringLiteral("..."), dados);
    btnCclasstrib->setObjectName(QStringLiteral("btnCclasstrib"));
    edtDescricao = campo(dados, "edtDescricao");
    edtCodigo_Barras = campo(dados, "edtCodigo_Barras");
    edtPreco_Custo = campo(dados, "edtPreco_Custo");
    edtPreco_Varejo = campo(dados, "edtPreco_Varejo");
    edtPreco_Atacado = campo(dados, "edtPreco_Atacado");
    edtPreco_Site = campo(dados, "edtPreco_Site");
    // eventFilter compares the sender with all four price fields, which is why they all exist
    // before the filter is installed on the first one.
    for (QLineEdit* e : {edtPreco_Custo, edtPreco_Varejo, edtPreco_Atacado, edtPreco_Site}) {
        soNumeros(e, true);
        e->installEventFilter(this);
    }
    edtAltura = campo(dados, "edtAltura");
    edtLargura = campo(dados, "edtLargura");
    edtComprimento = campo(dados, "edtComprimento");
    edtPeso = campo(dados, "edtPeso");
    cbbSite = lista(dados, "cbbSite");
    // The entry's text itself is what Cadastrar sends as the site value, so changing these labels
    // changes the data handed over.
    cbbSite->addItems({QStringLiteral("SIM"), QStringLiteral("NAO")});
    cbbIcms_Interno = lista(dados, "cbbIcms_Interno");
    f->addRow(QStringLiteral("Grupo 1"), comBotao(dados, cbbGrupo1, btnGrupos));
    f->addRow(QStringLiteral("Grupo 2"), cbbGrupo2);
    f->addRow(QStringLiteral("Grupo 3"), cbbGrupo3);
    f->addRow(QStringLiteral("Código Produto"), edtCodigo_Produto);
    f->addRow(QStringLiteral("Marca"), comBotao(dados, cbbMarca, btnMarca));
    f->addRow(QStringLiteral("Cclasstrib"), comBotao(dados, cbbCclasstrib, btnCclasstrib));
    f->addRow(QStringLiteral("Descrição"), edtDescricao);
    f->addRow(QStringLiteral("Codigo Barras"), edtCodigo_Barras);
    f->addRow(QStringLiteral("Pr. Custo"), edtPreco_Custo);
    f->addRow(QStringLiteral("Pr. Varejo"), edtPreco_Varejo);
    f->addRow(QStringLiteral("Pr. Atacado"), edtPreco_Atacado);
    f->addRow(QStringLiteral("Pr. Site"), edtPreco_Site);
    f->addRow(QStringLiteral("Altura"), edtAltura);
    f->addRow(QStringLiteral("Largura"), edtLargura);
    f->addRow(QStringLiteral("Comprimento"), edtComprimento);
    f->addRow(QStringLiteral("Peso"), edtPeso);
    f->addRow(QStringLiteral("Site"), cbbSite);
    f->addRow(QStringLiteral("Icms Interno"), cbbIcms_Interno);
    pgcDados->addTab(dados, QStringLiteral("Dados"));
    auto* imagens = new QWidget(pgcDados);
    auto* li = new QVBoxLayout(imagens);
    imgProduto = new QLabel(imagens);
    imgProduto->setObjectName(QStringLiteral("imgProduto"));
    imgProduto->setMinimumSize(240, 180);
    imgProduto->setAlignment(Qt::AlignCenter);
    btnCarregaImagem = new QPushButton(QStringLiteral("Carregar Imagem"), imagens);
    btnCarregaImagem->setObjectName(QStringLiteral("btnCarregaImagem"));
    btnCadastrarImagem = new QPushButton(QStringLiteral("Cadastrar"), imagens);
    btnCadastrarImagem->setObjectName(QStringLiteral("btnCadastrarImagem"));
    li->addWidget(imgProduto, 1);
    li->addWidget(btnCarregaImagem);
    li->addWidget(btnCadastrarImagem);
    pgcDados->addTab(imagens, QStringLiteral("Imagens"));
    layout->addWidget(pgcDados);
    auto* botoes = new QHBoxLayout;
    btnCadastrar = new QPushButton(QStringLiteral("Cadastrar"), this);
    btnCadastrar->setObjectName(QStringLiteral("btnCadastrar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addStretch();
    botoes->addWidget(btnCadastrar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    setCancelButton(btnCancelar);
    connect(btnCadastrar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnCadastrarClick(); }); });
    // The button on the image tab registers the whole product too, exactly like the main one; it
    // is no separate step for the picture.
    connect(btnCadastrarImagem, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnCadastrarClick(); }); });
    connect(btnGrupos, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnGruposClick(); }); });
    connect(btnMarca, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnMarcaClick(); }); });
    connect(btnCclasstrib, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnCclasstribClick(); }); });
    connect(btnCarregaImagem, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnCarregaImagemClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Refills a list from a query whose first column is the code and second the text shown. The code
// is stored as trimmed text, so later lookups with findData must pass a string as well. The list
// is emptied first, hence a query that throws leaves it empty, and the former selection is lost in
// each case.
void TfrmEstoque_Lancamento_Dcto_Cad_Prod::carrega(QComboBox* c, const QString& sql, bool escolhePrimeiro)
{
    c->clear();
    const auto r = m_s.conn->exec(sql, {}, platform::db::Repeat::IfSafe);
    for (int i = 0; i < r.rows(); ++i)
        c->addItem(r.text(i, 1).trimmed(), r.text(i, 0).trimmed());
    // A combo box selects its first entry by itself when it is filled from empty, so -1 has to be
    // set explicitly to show that nothing was chosen. An empty result also ends at -1, even when
    // the first entry was asked for.
    c->setCurrentIndex(escolhePrimeiro && c->count() > 0 ? 0 : -1);
}

// Prepares the dialog for each showing: lists first, then the suggested code and the defaults, and
// last the values of the item, so that the defaults cannot overwrite them.
void TfrmEstoque_Lancamento_Dcto_Cad_Prod::onShow()
{
    carrega(cbbGrupo1, QStringLiteral("select codigo_grupo1, grupo1 from nivel_grupo1 order by grupo1"));
    carrega(cbbGrupo2, QStringLiteral("select codigo_grupo2, grupo2 from nivel_grupo2 order by grupo2"));
    carrega(cbbGrupo3, QStringLiteral("select codigo_grupo3, grupo3 from nivel_grupo3 order by grupo3"));
    carrega(cbbMarca, QStringLiteral("select codigo, marca from marca order by marca"));
    // In SQL, joining text with a null gives null, so coalesce keeps the code visible for a row
    // that has no description.
    carrega(cbbCclasstrib, QStringLiteral("select cclasstrib, cclasstrib || ' - ' || coalesce(descricao, '') from cclasstribs"
                                          " order by cclasstrib"));
    // A row without a description shows its rate instead. This is the one list that starts on its
    // first entry, here the lowest rate; the others start with no selection.
    carrega(cbbIcms_Interno, QStringLiteral("select codigo, coalesce(descricao, aliquota::text) from icminterno"
                                            " order by aliquota"),
            true);
    // The products area's numbering, not a count of rows: Cadastrar takes it again under its lock.
    m_sugerido = sugereCodigoProduto(*m_s.conn);
    // The suggestion goes into the field, where the user may change it, and stays in m_sugerido,
    // so that Cadastrar can pass on both the typed and the suggested code.
    edtCodigo_Produto->setText(m_sugerido);
    for (QLineEdit* e : {edtPreco_Varejo, edtPreco_Atacado, edtPreco_Site})
        e->setText(QStringLiteral("0,00"));
    cbbSite->setCurrentIndex(0);
    // Forgets the picture of an earlier showing, which would otherwise be stored for the next
    // product as well.
    m_imagem.clear();
    imgProduto->clear();
    pgcDados->setCurrentIndex(0);
    // Setting an invalid QVariant removes a dynamic property. Without this, an opener that shows
    // the dialog again and gets a cancel would still find the product registered before.
    for (const char* p : {"id_produto", "id_marca", "codigo_produto"})
        setProperty(p, QVariant());
    // The item's values the opener handed over as properties.
    if (const QVariant v = property("descricao"); v.isValid())
        edtDescricao->setText(v.toString().trimmed());
    // A property that was never set reads as invalid, and the field then keeps the text it has.
    if (const QVariant v = property("cean"); v.isValid())
        edtCodigo_Barras->setText(v.toString().trimmed());
    // The cost may come with a decimal point, while the fields use a comma: "12.5" becomes "12,5"
    // before formataValor gets it.
    if (const QVariant v = property("custo_real"); v.isValid())
        edtPreco_Custo->setText(formataValor(v.toString().replace(QLatin1Char('.'), QLatin1Char(','))));
}

// Reads one value of the invoice item. The dataset's column wins when it exists, even if it is
// empty; without a dataset, or without that column, the dialog property of the same name is used.
// Neither being there gives an empty string, so callers cannot tell a missing value from an empty
// one.
QString TfrmEstoque_Lancamento_Dcto_Cad_Prod::item(const char* coluna) const
{
    if (auto* f = dsItens ? dsItens->findField(QString::fromLatin1(coluna)) : nullptr)
        return f->asString().trimmed();
    return property(coluna).toString().trimmed();
}

// Registers the product and then passes the result on. The fields go over as typed, and the
// checking is left to cadastraProdutoNf, whose answer decides whether the dialog stays open. The
// steps after a success need the new product's id, so none of them can move ahead of that call.
void TfrmEstoque_Lancamento_Dcto_Cad_Prod::btnCadastrarClick()
{
    DadosNovoProduto d;
    // A list without a selection arrives as 0 for the groups, the brand and the internal ICMS.
    d.grupo1 = codigo(cbbGrupo1);
    d.grupo2 = codigo(cbbGrupo2);
    d.grupo3 = codigo(cbbGrupo3);
    d.codigoProduto = edtCodigo_Produto->text();
    d.codigoSugerido = m_sugerido;
    d.marca = codigo(cbbMarca);
    // Stays text instead of going through codigo, which would turn a code such as "000001" into 1
    // and lose its zeros.
    d.cclasstrib = cbbCclasstrib->currentIndex() >= 0 ? cbbCclasstrib->currentData().toString() : QString();
    d.descricao = edtDescricao->text();
    d.codigoBarras = edtCodigo_Barras->text();
    d.precoCusto = edtPreco_Custo->text();
    d.precoVarejo = edtPreco_Varejo->text();
    d.precoAtacado = edtPreco_Atacado->text();
    d.precoSite = edtPreco_Site->text();
    d.altura = edtAltura->text();
    d.largura = edtLargura->text();
    d.comprimento = edtComprimento->text();
    d.peso = edtPeso->text();
    d.site = cbbSite->currentText();
    d.icmsInterno = codigo(cbbIcms_Interno);
    // These columns have no field in the dialog, so they come straight from the item, by way of
    // its dataset or the properties.
    d.cst = item("cst");
    d.ncm = item("ncm");
    d.cest = item("cest");
    d.unidade = item("ucom");
    d.codigoProdFornec = item("codigo_prod_fornec");
    // The member counts when it is above zero, otherwise the property; with neither set the
    // supplier is 0.
    d.fornecedor = fornecedor > 0 ? fornecedor : property("id_fornecedor").toInt();
    d.regimeIcms = m_s.conn->selectValue(QStringLiteral("select regime_icms from empresa limit 1")).toString();
    const ProdutoCadastrado r = cadastraProdutoNf(*m_s.conn, d);
    // A refusal leaves before any property or dataset is touched, with the fields intact, so the
    // user can correct them and press the button again.
    if (!r.ok) {
        if (r.alerta)
            m_s.dialogs->alert(QStringLiteral("Alerta"), r.mensagem);
        else
            m_s.dialogs->showMessage(r.mensagem);
        return;
    }
    // Set with or without a dataset, so an opener can read the result the same way in both cases.
    setProperty("id_produto", r.idProduto);
    setProperty("id_marca", d.marca);
    setProperty("codigo_produto", r.codigoProduto);
    if (dsItens) {
        // The opener may already have the row in edit, in which case its pending changes are
        // posted together with the product link below.
        if (!dsItens->isEditing())
            dsItens->edit();
        // A column the dataset does not have is skipped, so item datasets with fewer columns work
        // too.
        for (const auto& [coluna, valor] : {std::pair<QString, QVariant> {QStringLiteral("id_produto"), r.idProduto},
                                            {QStringLiteral("id_marca"), d.marca},
                                            {QStringLiteral("codigo_produto"), r.codigoProduto}})
            if (auto* f = dsItens->findField(coluna))
                f->setValue(valor);
        dsItens->post();
    }
    if (!m_imagem.isEmpty()) {
        // The product is registered by now, so trouble with the picture is reported and goes no
        // further: control still reaches accept below.
        try {
            // The file name is built from the current time, the new product's id and the chosen
            // file, which is why the picture has to wait until the id is known.
            const QString nome = nomeImagemProduto(QDateTime::currentDateTime(), r.idProduto, m_imagem);
            (void)registers::produtos::insereFotoProduto(*m_s.conn, r.idProduto, nome);
            const QString destino = QDir(m_s.pastaFotos ? m_s.pastaFotos() : QString()).filePath(nome);
            // QFile::copy does not overwrite, so a file of the same name has to go first. The
            // result is ignored because remove also returns false when there was no such file.
            QFile::remove(destino);
            if (!QFile::copy(m_imagem, destino))
                throw std::runtime_error("Imagem inválida, escolha outra");
        } catch (const std::exception& e) {
            // A text containing "#53" is replaced by the same message that a failed copy gives;
            // other errors are shown as they are.
            const QString t = QString::fromUtf8(e.what());
            m_s.dialogs->showMessage(t.contains(QLatin1String("#53")) ? QStringLiteral("Imagem inválida, escolha outra") : t);
        }
    }
    accept();
}

// Picks the three group levels in another window and selects them here. Without a choice the lists
// and their selections stay as they were.
void TfrmEstoque_Lancamento_Dcto_Cad_Prod::btnGruposClick()
{
    // Without a permission callback access is refused, the same as when the callback says no.
    if (!m_s.temPermissao || !m_s.temPermissao(QStringLiteral("R2600"), QStringLiteral("ACESSO"))) {
        m_s.dialogs->showMessage(QStringLiteral("Acesso negado para seu usuário!"));
        return;
    }
    const auto codigos = registers::ui::escolheGrupos(m_s.janela ? m_s.janela(QStringLiteral("TfrmCad_Grupos2")) : nullptr);
    if (!codigos)
        return;
    // The lists are read again before selecting, so that groups added in the meantime can be
    // found. The reload drops the old selections, and the loop below sets all three anew.
    carrega(cbbGrupo1, QStringLiteral("select codigo_grupo1, grupo1 from nivel_grupo1 order by grupo1"));
    carrega(cbbGrupo2, QStringLiteral("select codigo_grupo2, grupo2 from nivel_grupo2 order by grupo2"));
    carrega(cbbGrupo3, QStringLiteral("select codigo_grupo3, grupo3 from nivel_grupo3 order by grupo3"));
    QComboBox* grupos[] = {cbbGrupo1, cbbGrupo2, cbbGrupo3};
    for (int nivel = 1; nivel <= 3; ++nivel) {
        const int c = (*codigos)[nivel - 1];
        // A code below 1 means no group at that level. The number is looked up as text because
        // that is how carrega stored it: 7 is searched as "7". If it is not found, findData
        // returns -1 and nothing is selected.
        grupos[nivel - 1]->setCurrentIndex(c < 1 ? -1 : grupos[nivel - 1]->findData(QString::number(c)));
    }
    cbbGrupo1->setFocus();
}

// Opens the brand window and takes over the row it stands on when closed. However it was closed,
// the list is reloaded, so when the window has no open table or no rows, the brand ends up
// unselected.
void TfrmEstoque_Lancamento_Dcto_Cad_Prod::btnMarcaClick()
{
    QDialog* w = m_s.janela ? m_s.janela(QStringLiteral("TfrmCad_Marca")) : nullptr;
    if (!w)
        return;
    w->exec();
    carrega(cbbMarca, QStringLiteral("select codigo, marca from marca order by marca"));
    const platform::db::Dataset* q = shell::ui::tabelaCadastro(*w);
    if (q && q->isActive() && !q->isEmpty())
        cbbMarca->setCurrentIndex(cbbMarca->findData(q->fieldByName(QStringLiteral("codigo")).asString().trimmed()));
}

// Works like btnMarcaClick. The lookup goes by the stored code, not by the "code - description"
// text shown in the list.
void TfrmEstoque_Lancamento_Dcto_Cad_Prod::btnCclasstribClick()
{
    QDialog* w = m_s.janela ? m_s.janela(QStringLiteral("TfrmCclasstrib")) : nullptr;
    if (!w)
        return;
    w->exec();
    carrega(cbbCclasstrib, QStringLiteral("select cclasstrib, cclasstrib || ' - ' || coalesce(descricao, '') from cclasstribs"
                                          " order by cclasstrib"));
    const platform::db::Dataset* q = shell::ui::tabelaCadastro(*w);
    if (q && q->isActive() && !q->isEmpty())
        cbbCclasstrib->setCurrentIndex(
            cbbCclasstrib->findData(q->fieldByName(QStringLiteral("cclasstrib")).asString().trimmed()));
}

// Remembers the picture's path and previews it. The file itself is copied at Cadastrar, so it must
// still be in place then. Cancelling the file dialog gives an empty path and keeps the earlier
// choice.
void TfrmEstoque_Lancamento_Dcto_Cad_Prod::btnCarregaImagemClick()
{
    const QString arquivo = QFileDialog::getOpenFileName(this);
    if (arquivo.isEmpty())
        return;
    m_imagem = arquivo;
    // Fits the picture into the label's present size without distorting it: 800 x 400 in a label
    // of 240 x 180 becomes 240 x 120.
    imgProduto->setPixmap(QPixmap(arquivo).scaled(imgProduto->size(), Qt::KeepAspectRatio));
}

// Checks and formats a price when the user leaves its field. The event is still passed to the base
// class, so the field gets its normal focus handling.
bool TfrmEstoque_Lancamento_Dcto_Cad_Prod::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut)
        for (QLineEdit* e : {edtPreco_Custo, edtPreco_Varejo, edtPreco_Atacado, edtPreco_Site})
            if (objeto == e) {
                // Text that leValor cannot read is reported and left as typed, so the user can
                // correct it. A blank field is no error and goes to formataValor like a valid one.
                if (!e->text().trimmed().isEmpty() && !leValor(e->text()))
                    m_s.dialogs->showMessage(QStringLiteral("'") + e->text() + QStringLiteral("' não é um valor válido"));
                else
                    e->setText(formataValor(e->text()));
            }
    return BaseWindow::eventFilter(objeto, evento);
}

} // namespace kiv::purchasing::custos::ui
