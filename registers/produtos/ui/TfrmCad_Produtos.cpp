/*
 * Keeps the product register: the record itself on the shared qryProdutos dataset, and around it
 * the stock rows per brand, supplier codes, similar items, photos and a search page. FormShow
 * reads the company settings first and then the lists that depend on them; after that atualiza
 * reloads the side queries whenever the current product changes. While a product is edited, the
 * pages and stock buttons that need a stored row are hidden or disabled, and save or cancel
 * restores them. Stock, supplier codes and photos are written by separate functions on the shared
 * connection, followed by a refresh here.
 */
#include "registers/produtos/ui/TfrmCad_Produtos.h"

#include "platform/db/Transaction.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FieldMarks.h"
#include "platform/ui/TypedWindow.h"
#include "platform/ui/UnhandledError.h"
#include "registers/ui/GradeRotulada.h"
#include "registers/produtos/CodigosProduto.h"
#include "registers/produtos/FotosProduto.h"
#include "registers/produtos/LinhasEstoque.h"
#include "registers/produtos/NovoProduto.h"
#include "registers/produtos/PesquisaProdutos.h"
#include "registers/produtos/PrecosEstoque.h"
#include "registers/produtos/Similares.h"
#include "registers/produtos/ui/TfrmCad_Estoque.h"
#include "registers/produtos/ui/TfrmConsulta_Produtos.h"
#include "registers/produtos/ui/TfrmConversoes.h"
#include "registers/produtos/ui/TfrmCopia_Cad_Produto.h"
#include "registers/produtos/ui/TfrmEtiqueta_Gondola.h"
#include "registers/ui/TfrmCad_Grupos2.h"
#include "shell/Globals.h"
#include "shell/Valores.h"
#include "shell/Logs.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/Telas.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kiv::registers::produtos::ui {

using namespace platform::ui;
using platform::db::DatasetState;
using platform::db::Query;

namespace {

const QString kAlerta = QStringLiteral("Alerta");
const QString kSemPermissao = QStringLiteral("Sem permissão para o seu usuário");
const QString kAcessoNegado = QStringLiteral("Acesso negado para seu usuário!");
const QString kNaoDisponivel = QStringLiteral("Esta tela não está disponível nesta versão do sistema.");
const QString kSomenteEdicao = QStringLiteral("Somente no modo de modificação ou inserção");
const QString kImagemInvalida = QStringLiteral("Imagem inválida, escolha outra");
const QString kFalhaNumeracao = QStringLiteral(
    "Não foi possível gerar o código de produto automaticamente. Existe algum produto com letras no código. "
    "Ajuste isso ou altere o parâmetro no configurador para não gerar mais o código automatico.");

// Counts as blank when the column is absent, null or holds only spaces, so callers need no
// separate test before using the text.
bool vazio(const Query& q, const char* campo)
{
    const platform::db::Field* f = q.findField(QString::fromLatin1(campo));
    return !f || f->isNull() || f->asString().trimmed().isEmpty();
}

} // namespace

TfrmCad_Produtos::TfrmCad_Produtos(shell::ui::CadastroContext context, ServicosProdutos servicos, QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent), m_servicos(std::move(servicos))
{
    setObjectName(QStringLiteral("frmCad_Produtos"));
    setWindowTitle(QStringLiteral("Cadastro de Produtos"));
    auto& conn = this->context().dmgeral.UniConnection1;
    // These queries are members of the window, and each needs the connection before it is opened.
    // A query added to the class has to join this list as well.
    for (Query* q : {&qryEstoque_Grade, &qryFornecedores_Itens, &qrySimilares, &qryCampos, &qryImagens,
                     &qryPesquisa_Grade, &qryGrupo2_Lista, &qryGrupo3_Lista, &m_empresa, &qryUnidade_Produtos,
                     &qryCodigo_Situacao_Tributaria, &qryClassificacao_Fiscal, &qryReducao_Base_Calculo, &qryIcms_Interno,
                     &qryCclasstribs})
        q->setConnection(conn);
    qryEstoque_Grade.setName(QStringLiteral("qryEstoque_Grade"));
    // The grids only display these rows. Changes go through functions such as excluiLinhaEstoque
    // and apagaCodigoFornecedor, after which the query is read again.
    qryEstoque_Grade.setReadOnly(true);
    qryFornecedores_Itens.setReadOnly(true);
    qrySimilares.setReadOnly(true);
    qryCampos.setReadOnly(true);
    qryPesquisa_Grade.setReadOnly(true);
    // The window edits the shared product dataset, so moving the current row here also moves it
    // for whoever else uses qryProdutos.
    dsTabela->setDataset(&this->context().dmgeral.qryProdutos);
    buildUi();
}

TfrmCad_Produtos::~TfrmCad_Produtos()
{
    // The data sources outlive the window's own queries: nothing may react to their closing.
    dsTabela->onDataChange = {};
    dsTabela->setDataset(nullptr);
    for (DataSource* d : {dsEstoque, dsFornecedores, dsSimilares, dsCampos, dsPesquisa}) {
        // The callback is emptied before the dataset is detached, so that the detaching itself
        // cannot call back into a window being destroyed.
        d->onDataChange = {};
        d->setDataset(nullptr);
    }
}

// Gives one company setting as trimmed text, or an empty string when the query is closed, has no
// row or lacks the column. Callers compare with values such as "SIM", so a missing setting counts
// as switched off.
QString TfrmCad_Produtos::empresa(const QString& coluna) const
{
    const platform::db::Field* f = m_empresa.isActive() && !m_empresa.isEmpty() ? m_empresa.findField(coluna) : nullptr;
    return f ? f->asString().trimmed() : QString();
}

// An injected folder takes precedence over conf.ini, and the file is read again on each call.
// Callers join the result directly to the image name, so the separator must be part of the folder
// or of the stored name: "fotos/" and "a.jpg" give "fotos/a.jpg".
QString TfrmCad_Produtos::pastaFotos() const
{
    if (m_servicos.pastaFotos)
        return m_servicos.pastaFotos();
    const platform::IniFile conf(QDir(context().dmgeral.programFolder()).filePath(QStringLiteral("conf.ini")));
    return conf.readString(u"GERAL", u"CAMINHO_FOTOS");
}

// The injected clock, when there is one, also governs photo copies and deposit movements, because
// both take their time from here.
QDateTime TfrmCad_Produtos::agora() const
{
    return m_servicos.agora ? m_servicos.agora() : QDateTime::currentDateTime();
}

// Tells the user itself when the window cannot be had, so callers only return on null.
QDialog* TfrmCad_Produtos::janela(const QString& classe)
{
    QDialog* w = context().janela ? context().janela(classe) : nullptr;
    if (!w)
        dialogs().showMessage(kNaoDisponivel);
    return w;
}

// Returns 0 for no product: dataset closed, no rows, or id_produto still null as on a record not
// yet stored. Callers use that 0 as their test before acting.
int TfrmCad_Produtos::produtoAtual() const
{
    const auto* ds = tabela();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return 0;
    const platform::db::Field* f = ds->findField(QStringLiteral("id_produto"));
    return f && !f->isNull() ? f->asInteger() : 0;
}

// Returns the brand of the grid's current stock row, or 0 when there is none. Product and brand
// together identify a stock row, so the stock actions stop on 0.
int TfrmCad_Produtos::marcaSelecionada() const
{
    if (!qryEstoque_Grade.isActive() || qryEstoque_Grade.isEmpty())
        return 0;
    return qryEstoque_Grade.fieldByName(QStringLiteral("codigo_marca")).asInteger();
}

// Shows or hides three of the pages. The detail page is left alone, since it is needed in both
// browsing and editing.
void TfrmCad_Produtos::mostraPaginas(bool fornecedores, bool similares, bool grade)
{
    pgcOpcoes->setTabVisible(pgcOpcoes->indexOf(tsFornecedores), fornecedores);
    pgcOpcoes->setTabVisible(pgcOpcoes->indexOf(tsSimilares), similares);
    pgcOpcoes->setTabVisible(pgcOpcoes->indexOf(tsGeral), grade);
}

// A button is enabled only when the window's state and the user's right both allow it. Copying
// depends on the state alone.
void TfrmCad_Produtos::habilitaEstoque(bool valor)
{
    btnNovoEstoque->setEnabled(valor && direito(QStringLiteral("inclui")));
    btnModificarEstoque->setEnabled(valor && direito(QStringLiteral("altera")));
    btnExcluirEstoque->setEnabled(valor && direito(QStringLiteral("exclui")));
    btnCopia->setEnabled(valor);
}

// Asks for the right under the stock program's code, not under this window's. A permission
// function that is not set counts as a refusal, and the alert is shown here, so callers just
// return.
bool TfrmCad_Produtos::direitoEstoque(const QString& coluna)
{
    const auto& tem = context().tem_permissao;
    if (tem && tem(QStringLiteral("A0550"), coluna))
        return true;
    dialogs().alert(kAlerta, kSemPermissao);
    return false;
}

// Opens the group, tax class, product and brand lists. It runs before the base FormShow, so the
// product dataset is already open and positioned when the base code uses it.
void TfrmCad_Produtos::abreListas()
{
    auto& dm = context().dmgeral;
    auto reabre = [](Query& q, const QString& sql) {
        q.close();
        q.setSql(sql);
        q.open();
    };
    reabre(dm.qryGrupo1, QStringLiteral("select * from nivel_grupo1 order by grupo1"));
    reabre(qryCclasstribs, QStringLiteral("select * from cclasstribs order by cclasstrib"));
    auto& produtos = dm.qryProdutos;
    reabre(produtos, QStringLiteral("select * from produtos order by codigo_produto, id_produto"));
    // Another screen can leave a product id in this global to have it opened here. Text that is
    // not a whole number, the empty string included, moves nothing. It is cleared so that the next
    // opening does not jump to the same product again.
    QString& localizar = shell::globals().codigo_localizar;
    bool ok = false;
    const int id = localizar.toInt(&ok);
    if (ok)
        produtos.locate(QStringLiteral("id_produto"), id);
    localizar.clear();
    // A char column comes back padded: the choice list holds the bare words.
    if (platform::db::Field* f = produtos.findField(QStringLiteral("local_estoque")))
        f->onGetText = [](const platform::db::Field& campo, QString& texto, bool) { texto = campo.asString().trimmed(); };
    // The choice list is rebuilt after the display handler is in place, so that it works with the
    // trimmed words.
    cbbLocalEstoque->reload();
    reabre(dm.qryMarca, QStringLiteral("select * from marca order by marca"));
}

// Reopens the unit and tax lists and then refills their combos. It needs m_empresa open, and
// escolheNoCadastro calls it again because a register opened from here may have changed these
// tables.
void TfrmCad_Produtos::abreListasFiscais()
{
    const QString regime = empresa(QStringLiteral("regime_icms"));
    auto& cst = qryCodigo_Situacao_Tributaria;
    cst.close();
    cst.setSql(QStringLiteral("select rtrim(codigo) as codigo, descricao, simples from codsituacaotrib"
                              " where simples = :simples order by codigo"));
    // Regimes "1" and "4" select the rows marked 'SIM'. Another value, or no company row at all,
    // selects those marked 'NAO'.
    cst.setParam(QStringLiteral("simples"),
                 regime == QStringLiteral("1") || regime == QStringLiteral("4") ? QStringLiteral("SIM")
                                                                                 : QStringLiteral("NAO"));
    cst.open();
    auto& ncm = qryClassificacao_Fiscal;
    ncm.close();
    ncm.setSql(QStringLiteral("select codigo, rtrim(classificacao) as classificacao, descricao from classificacao_fiscal"
                              " order by classificacao"));
    ncm.open();
    auto& reducao = qryReducao_Base_Calculo;
    reducao.close();
    reducao.setSql(QStringLiteral("select * from reducao order by descricao"));
    reducao.open();
    auto reabre = [](Query& q, const QString& sql) {
        q.close();
        q.setSql(sql);
        q.open();
    };
    reabre(qryUnidade_Produtos, QStringLiteral("select * from unidadeprod order by descricao"));
    reabre(qryIcms_Interno, QStringLiteral("select * from icminterno order by aliquota"));
    // The combos are filled from the queries above, so they are reloaded only after all of those
    // have been opened again.
    for (DbLookupComboBox* c : {cbbUnidadeEntrada, cbbUnidadeSaida, cbbCST, cbbNCM, cbbReducao, cbbIcmsInterno})
        c->reload();
}

// Opens another register and copies one column of the row the user stopped on into a field of this
// product. It works only while the product is being edited. The way that window was closed does
// not matter: its modal result is ignored and the current row decides.
void TfrmCad_Produtos::escolheNoCadastro(const QString& classe, const QString& coluna, const QString& campo,
                                         bool soPreenchido)
{
    auto* ds = tabela();
    if (!ds || !ds->isEditing())
        return;
    auto* w = janela(classe);
    if (!w)
        return;
    (void)shell::ui::mostraModal(*w);
    // The row the user last stood on in the register's own list.
    const platform::db::Dataset* lista = shell::ui::tabelaCadastro(*w);
    const platform::db::Field* f = lista && lista->isActive() && !lista->isEmpty() ? lista->findField(coluna) : nullptr;
    // The text is copied out before the lists are reopened below, so the field of the other window
    // is not read after that.
    const QVariant escolhido = f ? QVariant(f->asString().trimmed()) : QVariant();
    // The register may have added or changed rows of the lists.
    abreListasFiscais();
    // With soPreenchido a blank choice leaves the product's field as it was; without it the blank
    // is written and so empties the field. A register with no current row changes nothing in
    // either case.
    if (escolhido.isNull() || (soPreenchido && escolhido.toString().isEmpty()))
        return;
    ds->fieldByName(campo).setValue(escolhido);
}

// Lets the user pick up to three group levels in the group register and writes them to the product
// being edited. It asks for the group register's own access right first.
void TfrmCad_Produtos::btnGruposClick()
{
    auto* ds = tabela();
    if (!ds || !ds->isEditing())
        return;
    const auto& tem = context().tem_permissao;
    if (!tem || !tem(QStringLiteral("R2600"), QStringLiteral("ACESSO"))) {
        dialogs().showMessage(kAcessoNegado);
        return;
    }
    // Hands the product's present first-level group to the group window through the shared global.
    shell::globals().codigo_localizar = ds->fieldByName(QStringLiteral("codigo_grupo1")).asString();
    auto* w = platform::ui::windowAs<registers::ui::TfrmCad_Grupos2>(janela(QStringLiteral("TfrmCad_Grupos2")));
    if (!w)
        return;
    // Closing without Ok, or with the first level not open, keeps the product's groups and only
    // returns the focus.
    if (shell::ui::mostraModal(*w) != ModalResult::Ok || !w->niveis[0].qry.isActive()) {
        cbbGrupo1->setFocus();
        return;
    }
    context().dmgeral.qryGrupo1.refresh();
    cbbGrupo1->reload();
    for (int nivel = 1; nivel <= 3; ++nivel) {
        platform::db::Field& f = ds->fieldByName(QStringLiteral("codigo_grupo") + QString::number(nivel));
        const int codigo = w->codigoGrupo(nivel);
        // A level without a choice reports a code below 1 and is stored as null. Codes 3, 12 and 0
        // therefore give group 3, subgroup 12 and an empty third level, so no old lower level
        // survives a change higher up.
        if (codigo < 1)
            f.clear();
        else
            f.setAsInteger(codigo);
    }
    // Called after the three fields are written, because the lists of levels 2 and 3 are filtered
    // by the values now in the record.
    grupo1Change();
    cbbGrupo1->setFocus();
}

// Prepares the window on each showing. The order matters: company settings first, since the tax
// lists and the grid formats read them, then the product dataset, then the base class, and last
// the lists and pages that depend on the current product.
void TfrmCad_Produtos::FormShow()
{
    codigo_acesso = QStringLiteral("A0500");
    // Without access the base class still gets its FormShow, but none of the register's own
    // queries is opened.
    if (!acessoLiberado()) {
        TfrmCad_Modelo::FormShow();
        return;
    }
    habilitaEstoque(true);
    edtPesqCodigo->clear();
    edtPesqDescricao->clear();
    mostraPaginas(true, true, true);
    m_empresa.close();
    m_empresa.setSql(QStringLiteral("select * from empresa order by 1 limit 1"));
    m_empresa.open();
    abreListas();
    TfrmCad_Modelo::FormShow();
    abreListasFiscais();
    for (DbLookupComboBox* c : {cbbGrupo1, cbbCclasstrib})
        c->reload();
    grupo1Change();
    // Drops the photos of the previous showing. When no product is current, atualiza does not
    // reopen this query, so stale rows would otherwise stay in it.
    qryImagens.close();
    atualiza();
    grdEstoque->setFocus();
}

void TfrmCad_Produtos::FormClose(CloseAction& action)
{
    TfrmCad_Modelo::FormClose(action);
    // The base class can refuse the closing, for instance to keep an edit alive. The queries must
    // stay open then, as the window goes on using them.
    if (action == CloseAction::None)
        return;
    // Only the queries that follow the current product and the search are closed. The lookup lists
    // and m_empresa are closed and opened again by the next FormShow.
    for (Query* q : {&qryEstoque_Grade, &qryFornecedores_Itens, &qrySimilares, &qryCampos, &qryImagens,
                     &qryPesquisa_Grade})
        q->close();
}

// Handles F9 and the two keys that save from a combo; whatever is not handled goes to the base
// class. Returning true keeps the base class from seeing the key.
bool TfrmCad_Produtos::FormKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_F9) {
        edtPesqCodigo->clear();
        edtPesqDescricao->clear();
        pgcOpcoes->setCurrentWidget(tsGeral);
        edtPesqCodigo->setFocus();
        return true;
    }
    // Tab on the reduction combo saves only while the record is being edited; in browse mode it
    // falls through and moves the focus as usual.
    if (event.key() == Qt::Key_Tab && cbbReducao->hasFocus() && tabela() && tabela()->isEditing()) {
        btnSalvarClick();
        return true;
    }
    if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && cbbCclasstrib->hasFocus() && tabela()
        && tabela()->isEditing()) {
        btnSalvarClick();
        return true;
    }
    return TfrmCad_Modelo::FormKeyDown(event);
}

// The base class goes first, because it switches the editors as a group and the exceptions below
// must have the last word.
void TfrmCad_Produtos::habilita(bool valor)
{
    TfrmCad_Modelo::habilita(valor);
    // "Gera NF" is never typed here: new products get "SIM".
    cbbGeraNF->setEnabled(false);
    edtCodigoReduzido->setEnabled(valor);
    btnGrupos->setEnabled(valor);
}

// Sets the display formats of the stock grid from the company masks. It runs after each opening of
// the query in atualiza, when the fields are there to receive them.
void TfrmCad_Produtos::formataEstoque()
{
    const QString dinheiro = empresa(QStringLiteral("mascara_valor_entrada"));
    const QString quantidade = empresa(QStringLiteral("mascara_qtd"));
    auto formato = [this](const char* campo, const QString& f) {
        // A column the query does not have, or an empty mask, leaves the field as it is. That is
        // how the quantity columns keep their default when the company has no mask.
        if (platform::db::Field* c = qryEstoque_Grade.findField(QString::fromLatin1(campo)); c && !f.isEmpty())
            c->setDisplayFormat(f);
    };
    // Unlike the quantities, net prices fall back to a fixed two-decimal format when the company
    // mask is blank.
    for (const char* c : {"preco_liquido_varejo", "preco_liquido_atacado", "preco_liquido_site"})
        formato(c, dinheiro.isEmpty() ? QStringLiteral("#,##0.00") : dinheiro);
    for (const char* c : {"estoque", "est_minimo", "est_deposito", "qtde_desconto", "qtd_comprada"})
        formato(c, quantidade);
    for (const char* c : {"preco_custo", "preco_varejo", "preco_atacado"})
        formato(c, QStringLiteral("##0.000"));
    formato("preco_site", QStringLiteral("##0.00"));
    for (const char* c : {"markup_varejo", "markup_atacado", "markup_site"})
        formato(c, QStringLiteral("##0.000 %"));
    for (const char* c : {"desconto_varejo", "desconto_atacado", "desconto_site"})
        formato(c, QStringLiteral("##0.00 %"));
}

// Reloads all that depends on the current product: stock rows, supplier codes, extra fields,
// similar items, page headers and photos. It must be called after each change of product and after
// writes made outside these queries. With no product the queries run for id 0.
void TfrmCad_Produtos::atualiza()
{
    const int id = produtoAtual();
    qryEstoque_Grade.close();
    qryEstoque_Grade.setParam(QStringLiteral("codigo"), id);
    qryEstoque_Grade.open();
    formataEstoque();
    qryFornecedores_Itens.close();
    qryFornecedores_Itens.setParam(QStringLiteral("codigo"), id);
    // The supplier codes belong to product and brand, so the stock query has to be open before
    // this line: marcaSelecionada reads its current row, the first one after a reopening.
    qryFornecedores_Itens.setParam(QStringLiteral("marca"), marcaSelecionada());
    qryFornecedores_Itens.open();
    qryCampos.close();
    qryCampos.setParam(QStringLiteral("codigo"), id);
    qryCampos.open();
    qrySimilares.close();
    qrySimilares.setParam(QStringLiteral("codigo"), id);
    qrySimilares.open();
    // Page headers: code, description and the three group names.
    QStringList cab;
    if (const auto* ds = tabela(); ds && ds->isActive() && !ds->isEmpty()) {
        cab << ds->fieldByName(QStringLiteral("codigo_produto")).asString().trimmed()
            << ds->fieldByName(QStringLiteral("descricao")).asString().trimmed();
        // Uses the names the combos show, not the codes in the record, so the group combos must
        // have been reloaded before.
        for (DbLookupComboBox* g : {cbbGrupo1, cbbGrupo2, cbbGrupo3})
            cab << g->currentText();
    }
    // Blank parts are removed before joining, so a product without groups shows "123  ·  PARAFUSO"
    // with no separators left hanging at the end.
    cab.removeAll(QString());
    for (QLabel* l : lblCabecalhos)
        l->setText(cab.join(QStringLiteral("  ·  ")));
    if (id > 0) {
        qryImagens.close();
        qryImagens.setParam(QStringLiteral("codigo"), id);
        qryImagens.open();
        atualiza_img();
    } else {
        imgFoto->clear();
    }
}

// Shows the photo of the current image row, or clears the box when there is no row, no file name
// or no readable file. It never reports an error, because it also runs on plain navigation.
void TfrmCad_Produtos::atualiza_img()
{
    if (!qryImagens.isActive() || qryImagens.isEmpty() || vazio(qryImagens, "imagem")) {
        imgFoto->clear();
        return;
    }
    // A photo that cannot be read leaves the box empty.
    QImageReader leitor(pastaFotos() + qryImagens.fieldByName(QStringLiteral("imagem")).asString().trimmed());
    const QImage img = leitor.read();
    if (img.isNull()) {
        imgFoto->clear();
        return;
    }
    // Scaled to fit inside the label with the proportions kept, so one side may be smaller than
    // the box.
    imgFoto->setPixmap(QPixmap::fromImage(img).scaled(imgFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Drops the edit directly on the dataset, without passing through btnCancelaClick, and puts pages
// and buttons back to browsing. It is used when the user leaves an edit to see another product.
void TfrmCad_Produtos::CancelaAcoes()
{
    if (auto* ds = tabela(); ds && ds->isEditing())
        ds->cancel();
    habilita(false);
    habilita_navegacao(true);
    mostraPaginas(true, true, true);
    habilitaEstoque(true);
}

// Refills the second-level list for the product's first-level group and then, through
// grupo2Change, the third. Without a first-level group both lists stay closed and their combos are
// reloaded empty. It reads the record, so the field must be set before the call.
void TfrmCad_Produtos::grupo1Change()
{
    const auto* ds = tabela();
    const platform::db::Field* g1 = ds && ds->isActive() && !ds->isEmpty() ? ds->findField(QStringLiteral("codigo_grupo1")) : nullptr;
    qryGrupo2_Lista.close();
    qryGrupo3_Lista.close();
    if (g1 && !g1->isNull()) {
        qryGrupo2_Lista.setParam(QStringLiteral("grupo"), g1->asInteger());
        qryGrupo2_Lista.open();
        grupo2Change();
    }
    cbbGrupo2->reload();
    cbbGrupo3->reload();
}

// Refills the third-level list from the record's second-level group. It closes the list first, so
// a product without that group does not keep the choices of the previous one.
void TfrmCad_Produtos::grupo2Change()
{
    const auto* ds = tabela();
    const platform::db::Field* g2 = ds && ds->isActive() && !ds->isEmpty() ? ds->findField(QStringLiteral("codigo_grupo2")) : nullptr;
    qryGrupo3_Lista.close();
    if (g2 && !g2->isNull()) {
        qryGrupo3_Lista.setParam(QStringLiteral("grupo"), g2->asInteger());
        qryGrupo3_Lista.open();
    }
    cbbGrupo3->reload();
}

void TfrmCad_Produtos::edtDescricaoChange()
{
    const int n = edtDescricao->text().size();
    lblContador->setText(n == 0 ? QStringLiteral("0") : QString::number(n) + QStringLiteral(" caracteres"));
    // The counter turns red from 51 characters on; exactly 50 is still black. It only warns and
    // does not cut the text.
    lblContador->setStyleSheet(n > 50 ? QStringLiteral("color: red;") : QStringLiteral("color: black;"));
}

// Starts a new product with the default values and, when the company numbers automatically, a
// proposed code. The stock buttons and the dependent pages go off because there is no stored
// product yet to attach rows to.
void TfrmCad_Produtos::btnNovoClick()
{
    TfrmCad_Modelo::btnNovoClick();
    auto* ds = tabela();
    // The base class may decline the insert, and then nothing below may touch the record that is
    // still current.
    if (!ds || ds->state() != DatasetState::Insert)
        return;
    mostraPaginas(false, false, false);
    habilitaEstoque(false);
    cbbGeraNF->setEnabled(false);
    auto& dm = context().dmgeral;
    auto put = [ds](const char* campo, const QVariant& v) { ds->fieldByName(QString::fromLatin1(campo)).setValue(v); };
    const QVariantMap padroes = padroesProduto(dm.UniConnection1);
    for (auto it = padroes.begin(); it != padroes.end(); ++it)
        ds->fieldByName(it.key()).setValue(it.value());
    if (empresa(QStringLiteral("autonumera")) == QStringLiteral("SIM")) {
        // Only a proposal: the save takes the code again under the numbering lock.
        platform::db::Transaction tr(dm.UniConnection1);
        // The rollback ends the transaction at once, so the numbering is not held while the user
        // fills in the form. Another workstation may therefore be offered the same code;
        // btnSalvarClick deals with that.
        const QString codigo = proximoCodigoProduto(dm.UniConnection1);
        tr.rollback();
        put("codigo_produto", codigo);
        // The reduced code is the first seven characters: "12345678" gives "1234567", and a
        // shorter code is copied whole.
        put("codigo_reduzido", codigo.left(7));
    }
    cbbGrupo1->setFocus();
    // Run for the new record too, so that the grids and the photo of the product shown before do
    // not stay on the screen.
    atualiza();
}

void TfrmCad_Produtos::btnModificarClick()
{
    TfrmCad_Modelo::btnModificarClick();
    if (!tabela() || tabela()->state() != DatasetState::Edit)
        return;
    // As with a new product, the stock buttons are off during the edit, but the similar items stay
    // visible because this product already has an id to list them by.
    habilitaEstoque(false);
    cbbGeraNF->setEnabled(false);
    mostraPaginas(false, true, false);
}

// On leaving the code field during an edit, looks for another product with the same code and
// offers to go to it. Answering No returns to the editor; answering Yes gives up the current edit.
// An empty code is not checked here.
void TfrmCad_Produtos::edtCodigoExit()
{
    auto* ds = tabela();
    // The dialogs below take the focus away and could start this handler again while it is still
    // asking. The flag makes that second call return at once.
    if (!ds || !ds->isEditing() || m_conferindoCodigo)
        return;
    const QString codigo = edtCodigo->text().trimmed().toUpper();
    if (codigo.isEmpty())
        return;
    // The product being edited is left out by its id, which is 0 for a record not yet stored. Of
    // several matches the lowest id is taken, and it counts as active when at least one of its
    // stock rows is.
    Query q(context().dmgeral.UniConnection1,
            QStringLiteral("select p.id_produto, exists (select 1 from estoque e where e.codigo = p.id_produto"
                           " and e.ativo = 'SIM') as ativo from produtos p where p.codigo_produto = :codigo"
                           " and p.id_produto <> :atual order by p.id_produto limit 1"));
    q.setParam(QStringLiteral("codigo"), codigo);
    q.setParam(QStringLiteral("atual"), produtoAtual());
    q.open();
    if (q.isEmpty())
        return;
    const int outro = q.fieldByName(QStringLiteral("id_produto")).asInteger();
    m_conferindoCodigo = true;
    dialogs().alert(kAlerta, q.fieldByName(QStringLiteral("ativo")).asBoolean()
                                 ? QStringLiteral("Este código já existe em um produto ativo")
                                 : QStringLiteral("Este código já existe em um produto inativo"));
    const bool vai = dialogs().askYesNo(kAlerta, QStringLiteral("Deseja ir a ficha de cadastro do produto?"));
    m_conferindoCodigo = false;
    if (!vai) {
        edtCodigo->setFocus();
        return;
    }
    // The edit has to be dropped before the dataset moves to the other product, as locate would
    // otherwise leave a record that is still being edited.
    CancelaAcoes();
    vaiParaProduto(outro);
}

// Moves the shared dataset to a product and brings the rest of the window in line with it. Callers
// must not have an edit open; edtCodigoExit cancels its own first.
void TfrmCad_Produtos::vaiParaProduto(int idProduto)
{
    auto& produtos = context().dmgeral.qryProdutos;
    produtos.locate(QStringLiteral("id_produto"), idProduto);
    testa();
    habilitaEstoque(true);
    atualiza();
}

// Checks the record, asks for confirmation and writes it in one transaction. The order is
// duplicate test for new products, content rules, required fields, question, numbering, post. A
// failure before the question leaves the record in edit mode with the typed values.
void TfrmCad_Produtos::btnSalvarClick()
{
    auto* ds = tabela();
    if (!ds || !ds->isEditing())
        return;
    // The editor being typed in writes its text before the checks read the record.
    if (QWidget* f = focusWidget(); f && isAncestorOf(f)) {
        const QSignalBlocker block(f);
        f->clearFocus();
    }
    // The alerts below send the focus to editors that live on the detail page, so that page is
    // made current beforehand.
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    auto& conn = context().dmgeral.UniConnection1;
    auto texto = [ds](const char* campo) { return ds->fieldByName(QString::fromLatin1(campo)).asString().trimmed(); };
    const bool inserindo = ds->state() == DatasetState::Insert;
    // A null group is passed on as an empty QVariant, so "no group" stays distinct from a group
    // code.
    const auto valorDe = [ds](const QString& campo) {
        const platform::db::Field& f = ds->fieldByName(campo);
        return f.isNull() ? QVariant() : f.value();
    };
    if (inserindo
        && produtoJaCadastrado(conn, texto("codigo_produto"), valorDe(QStringLiteral("codigo_grupo1")),
                               valorDe(QStringLiteral("codigo_grupo2")), valorDe(QStringLiteral("codigo_grupo3")))) {
        dialogs().alert(kAlerta, QStringLiteral("Este produto já deu entrada"));
        edtCodigo->setFocus();
        return;
    }
    // Links the field named in a refusal to its editor. A rule added to confereProduto for a field
    // missing from this table still shows its message, but moves the focus nowhere.
    const std::pair<const char*, QWidget*> editores[] = {
        {"codigo_produto", edtCodigo},           {"descricao", edtDescricao},
        {"tabela_icm", cbbIcmsInterno},          {"ncm", cbbNCM},
        {"tabela_sit_tributaria", cbbCST},       {"unidade_entrada", cbbUnidadeEntrada},
        {"unidade_saida", cbbUnidadeSaida},      {"multiplo_entrada", edtMultiploEntrada},
    };
    if (const auto recusa = confereProduto([ds](const QString& c) { return ds->fieldByName(c).asString(); })) {
        dialogs().alert(kAlerta, recusa->mensagem);
        for (const auto& [campo, editor] : editores)
            if (recusa->campo == QLatin1String(campo))
                bringToFront(editor);
        return;
    }
    // Every question before the transaction: the numbering lock is held only while the row is
    // written, never while a question is open ("Novo" on the other workstations waits for it).
    QString obrigatorio;
    // Marks left by an earlier attempt are removed first, so that only the field missing now is
    // highlighted.
    platform::ui::clearInvalid(this);
    if (QWidget* vazio = campoObrigatorioVazio(obrigatorio)) {
        dialogs().alert(QStringLiteral("Erro"), QStringLiteral("O campo ") + obrigatorio + QStringLiteral(" é obrigatório"));
        platform::ui::markInvalid(vazio);
        bringToFront(vazio);
        return;
    }
    if (dialogs().ask(kAlerta, QStringLiteral("Deseja realmente salvar?"), MessageIcon::Information,
                      DialogButtons(DialogButton::Yes) | DialogButton::No, DialogButton::Yes)
        != DialogButton::Yes)
        return;
    // An automatic code taken meanwhile by another workstation is replaced by the next free one.
    platform::db::Transaction tr(conn);
    if (inserindo && empresa(QStringLiteral("autonumera")) == QStringLiteral("SIM")) {
        // Called even when the typed code turns out to be free, because this call takes the
        // numbering lock under which the lookup below has to run. If 1041 was proposed and has
        // been stored by someone else, the next free code, say 1042, replaces it; if 1041 is still
        // unused it is kept.
        const QString livre = proximoCodigoProduto(conn);
        Query usado(conn, QStringLiteral("select 1 from produtos where codigo_produto = :codigo limit 1"));
        usado.setParam(QStringLiteral("codigo"), texto("codigo_produto"));
        usado.open();
        if (!usado.isEmpty()) {
            ds->fieldByName(QStringLiteral("codigo_produto")).setAsString(livre);
            // Derived again from the replacing code, so the reduced code never points to the
            // number that was lost.
            ds->fieldByName(QStringLiteral("codigo_reduzido")).setAsString(livre.left(7));
        }
    }
    ds->post();
    // Read after the post, since a new product has its id only once the row is written. The mark
    // for the site joins the same transaction, so the product and its mark are committed together.
    const int id = produtoAtual();
    marcaParaSite(conn, id);
    tr.commit();
    // The refresh reads the list again, which may put the row at another position, so the bookmark
    // brings the user back to the product just saved.
    const platform::db::Bookmark linha = ds->bookmark();
    ds->refresh();
    ds->gotoBookmark(linha);
    habilita(false);
    habilita_navegacao(true);
    mostraPaginas(true, true, true);
    habilitaEstoque(true);
    atualiza();
    // A product without a stock row goes straight to the stock sheet, under the same right check
    // as the button, so the sheet is skipped for users who may not add rows.
    if (qryEstoque_Grade.isEmpty())
        btnNovoEstoqueClick();
}

void TfrmCad_Produtos::btnCancelaClick()
{
    TfrmCad_Modelo::btnCancelaClick();
    // If the base class leaves the record in edit mode, the pages stay as they are for editing.
    if (tabela() && tabela()->isEditing())
        return;
    mostraPaginas(true, true, true);
    habilitaEstoque(true);
    atualiza();
}

// Deletes the current product if it has neither stock rows nor movements. Both conditions are
// tested before the question, to spare the user a pointless confirmation, and excluiProduto
// decides them once more when it deletes.
void TfrmCad_Produtos::btnExcluirClick()
{
    const int id = produtoAtual();
    if (id == 0)
        return;
    auto& dm = context().dmgeral;
    auto existe = [&](const QString& sql) {
        Query q(dm.UniConnection1, sql);
        q.setParam(QStringLiteral("id"), id);
        q.open();
        return !q.isEmpty();
    };
    if (existe(QStringLiteral("select 1 from estoque where codigo = :id limit 1"))) {
        dialogs().alert(kAlerta, QStringLiteral("Produto com ficha de estoque não pode ser deletado"));
        return;
    }
    if (existe(QStringLiteral("select 1 from estoque_movimentacao where id_produto = :id limit 1"))) {
        dialogs().alert(kAlerta, QStringLiteral("Produto com movimentação não pode ser deletado"));
        return;
    }
    if (dialogs().ask(kAlerta, QStringLiteral("Deseja realmente deletar?"), MessageIcon::Question,
                      DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        != DialogButton::Ok)
        return;
    auto* ds = tabela();
    QStringList valores {QString::number(id), ds->fieldByName(QStringLiteral("codigo_grupo1")).asString(),
                         ds->fieldByName(QStringLiteral("codigo_grupo2")).asString()};
    shell::LogRecord log;
    log.tipo = QStringLiteral("ALERTA");
    const QVariant programa = context().extra.qryProgramas.isActive()
                                  ? context().extra.qryProgramas.lookup(QStringLiteral("codigo"), QStringLiteral("A0500"),
                                                                        QStringLiteral("descricao"))
                                  : QVariant();
    log.tabela = programa.isNull() ? QStringLiteral("A0500") : programa.toString();
    log.descricao = QStringLiteral("EXCLUIDO O REGISTRO ") + valores.join(QStringLiteral(" - "));
    log.motivo = QStringLiteral("EXCLUSÃO");
    const platform::db::Field* nome = dm.qryLogin.isActive() && !dm.qryLogin.isEmpty()
                                          ? dm.qryLogin.findField(QStringLiteral("NOME"))
                                          : nullptr;
    shell::gravaLog(context().separado, nome ? nome->asString() : QString(), log);
    // Checked again under the product's lock: a stock row added meanwhile keeps the product.
    switch (excluiProduto(dm.UniConnection1, id)) {
    case ExclusaoProduto::ComFichaEstoque:
        dialogs().alert(kAlerta, QStringLiteral("Produto com ficha de estoque não pode ser deletado"));
        return;
    case ExclusaoProduto::ComMovimentacao:
        dialogs().alert(kAlerta, QStringLiteral("Produto com movimentação não pode ser deletado"));
        return;
    case ExclusaoProduto::Excluido:
        break;
    }
    // The deleted row is still in the dataset until this refresh; only then can atualiza load the
    // side queries for whichever product has become current.
    ds->refresh();
    atualiza();
    dialogs().showMessage(QStringLiteral("Produto excluído com sucesso"));
}

void TfrmCad_Produtos::DBGrd1DblClick()
{
    grdPesquisaDblClick();
}

// ---- stock rows

void TfrmCad_Produtos::btnNovoEstoqueClick()
{
    // The right is checked here as well as in habilitaEstoque, because btnSalvarClick calls this
    // method without a click on the button.
    if (!direitoEstoque(QStringLiteral("inclui")))
        return;
    const int id = produtoAtual();
    if (id == 0)
        return;
    auto* w = platform::ui::windowAs<TfrmCad_Estoque>(janela(QStringLiteral("TfrmCad_Estoque")));
    if (!w)
        return;
    const auto* ds = tabela();
    // The new sheet starts with a special tax situation derived from the product's own tax code,
    // while code and description are passed along from the current record.
    w->abreNovaLinha(id, situTribEspecialPadrao(ds->fieldByName(QStringLiteral("tabela_sit_tributaria")).asString()),
                     ds->fieldByName(QStringLiteral("codigo_produto")).asString(),
                     ds->fieldByName(QStringLiteral("descricao")).asString());
    (void)shell::ui::mostraModal(*w);
    // A row the stock sheet left unsaved is dropped.
    if (auto& q = context().extra.qryEstoque; q.isEditing())
        q.cancel();
    atualiza();
}

void TfrmCad_Produtos::btnModificarEstoqueClick()
{
    if (!direitoEstoque(QStringLiteral("altera")))
        return;
    // The brand is read before the window opens, so the sheet works on the row that was selected
    // at the click. Without a stock row there is nothing to modify.
    const int marca = marcaSelecionada();
    if (marca == 0)
        return;
    auto* w = platform::ui::windowAs<TfrmCad_Estoque>(janela(QStringLiteral("TfrmCad_Estoque")));
    if (!w)
        return;
    const auto* ds = tabela();
    w->abreLinha(produtoAtual(), marca, ds->fieldByName(QStringLiteral("codigo_produto")).asString(),
                 ds->fieldByName(QStringLiteral("descricao")).asString());
    (void)shell::ui::mostraModal(*w);
    if (auto& q = context().extra.qryEstoque; q.isEditing())
        q.cancel();
    atualiza();
}

// Deletes the selected stock row unless an order item or a stock movement names the same product
// and brand. One query covers both tables and returns a row when either has a match.
void TfrmCad_Produtos::btnExcluirEstoqueClick()
{
    if (!direitoEstoque(QStringLiteral("exclui")))
        return;
    const ItemEstoque item {produtoAtual(), marcaSelecionada()};
    if (item.idMarca == 0)
        return;
    Query q(context().dmgeral.UniConnection1,
            QStringLiteral("select 1 where exists (select 1 from itens_pedido where id_produto = :p and codigo_marca = :m)"
                           " or exists (select 1 from estoque_movimentacao where id_produto = :p and codigo_marca = :m)"));
    q.setParam(QStringLiteral("p"), item.idProduto);
    q.setParam(QStringLiteral("m"), item.idMarca);
    q.open();
    const QString movimentada =
        QStringLiteral("Não é possivel deletar essa ficha de estoque pois esse item possui movimentação gerada");
    if (!q.isEmpty()) {
        dialogs().alert(kAlerta, movimentada);
        return;
    }
    if (dialogs().ask(kAlerta, QStringLiteral("Deseja realmente deletar?"), MessageIcon::Question,
                      DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        != DialogButton::Ok)
        return;
    // excluiLinhaEstoque can still refuse on account of movements after the question, and the user
    // then gets the same message. The lists are reloaded in both cases.
    if (excluiLinhaEstoque(context().dmgeral.UniConnection1, item) == ExclusaoLinha::ComMovimentacao)
        dialogs().alert(kAlerta, movimentada);
    atualiza();
}

// Asks for a quantity and sends, fetches or corrects deposit stock for the selected row. The
// action number picks the dialog title and is cast to AcaoDeposito, so the values for send, fetch
// and correct must stay 0, 1 and 2, in the order of the titles.
void TfrmCad_Produtos::deposito(int acao)
{
    // Moving stock between shop and deposit changes the stock row: it takes the change right.
    if (!direitoEstoque(QStringLiteral("altera")))
        return;
    const ItemEstoque item {produtoAtual(), marcaSelecionada()};
    if (item.idMarca == 0)
        return;
    static const QString titulos[] = {QStringLiteral("Digite a quantidade para enviar"),
                                      QStringLiteral("Digite a quantidade para trazer"),
                                      QStringLiteral("Acerto do Estoque do Depósito")};
    ValuePrompt p;
    p.title = titulos[acao];
    p.prompt = QStringLiteral("  Qtd:");
    p.kind = ValueKind::Number;
    p.editWidth = 95;
    p.format = empresa(QStringLiteral("mascara_qtd"));
    const QString digitado = dialogs().inputValue(p).trimmed();
    // Cancelling the prompt and leaving it blank are treated alike: nothing happens.
    if (digitado.isEmpty())
        return;
    // The shop's format ("1e3" and letters are refused by name), then taken as a whole number.
    const shell::LeituraNumero lido = shell::leNumero(digitado, true);
    if (!lido.ok()) {
        dialogs().alert(kAlerta, QStringLiteral("O campo Qtd: ") + lido.motivo);
        return;
    }
    // Decimals are cut off, not rounded, so 2.9 becomes 2. The limit check looks at the absolute
    // value, while the signed quantity goes on to movimentaDeposito.
    const Decimal qtde = lido.valor->truncate(0);
    if (const auto erro = shell::checaValor(shell::TipoValor::QuantidadeContada, QStringLiteral("Qtd"), qtde.abs())) {
        dialogs().alert(kAlerta, *erro);
        return;
    }
    // The logged-in user goes with the movement; 0 is passed when no login row or no IDUSUARIO
    // column is available.
    const platform::db::Field* usuario = context().dmgeral.qryLogin.isActive() && !context().dmgeral.qryLogin.isEmpty()
                                             ? context().dmgeral.qryLogin.findField(QStringLiteral("IDUSUARIO"))
                                             : nullptr;
    switch (movimentaDeposito(context().dmgeral.UniConnection1, item, static_cast<AcaoDeposito>(acao), qtde,
                              usuario ? usuario->asInteger() : 0, agora())) {
    case ResultadoDeposito::FaltaEstoque:
        dialogs().alert(kAlerta, QStringLiteral("Quantidade maior que a atual em estoque."));
        return;
    case ResultadoDeposito::FaltaDeposito:
        dialogs().alert(kAlerta, QStringLiteral("Quantidade maior que a atual em depósito."));
        return;
    // Leaves without a message and without a refresh, unlike the two shortages, which are
    // explained to the user.
    case ResultadoDeposito::Ignorado:
        return;
    case ResultadoDeposito::Movido:
        break;
    }
    // The refresh can move the grid to another row, so the brand kept from before the movement is
    // used to find the same stock row again.
    const int marca = item.idMarca;
    qryEstoque_Grade.refresh();
    qryEstoque_Grade.locate(QStringLiteral("codigo_marca"), marca);
}

void TfrmCad_Produtos::EnviarparaDepsito1Click()
{
    deposito(static_cast<int>(AcaoDeposito::Enviar));
}

void TfrmCad_Produtos::TrazerdoDepsito1Click()
{
    deposito(static_cast<int>(AcaoDeposito::Trazer));
}

void TfrmCad_Produtos::AcertoDepsito1Click()
{
    deposito(static_cast<int>(AcaoDeposito::Acerto));
}

// ---- supplier codes and similar items

void TfrmCad_Produtos::btnNovoFornecedorClick()
{
    // Prepares the shared supplier-code dataset for the dialog: only this product and brand are
    // selected, a row is appended, and its two link columns are filled in. The user then has just
    // the supplier and the code to enter.
    const int marca = marcaSelecionada();
    if (produtoAtual() == 0 || marca == 0)
        return;
    auto& q = context().extra.qryFornecedores_Itens_Estoque;
    q.close();
    q.setSql(QStringLiteral("select * from fornec_itens_estoque where codigo = :codigo and codigo_marca = :marca"));
    // No single column identifies a supplier code. The same code may come from two suppliers, so
    // all four columns form the key.
    q.setKeyFields(QStringLiteral("codigo;codigo_marca;codigo_fornecedor;codigo_prod_fornec"));
    q.setParam(QStringLiteral("codigo"), produtoAtual());
    q.setParam(QStringLiteral("marca"), marca);
    q.open();
    q.append();
    q.fieldByName(QStringLiteral("codigo")).setAsInteger(produtoAtual());
    q.fieldByName(QStringLiteral("codigo_marca")).setAsInteger(marca);
    if (auto* w = janela(QStringLiteral("TfrmCad_Fornecedores_Itens_Estoque")))
        (void)shell::ui::mostraModal(*w);
    // Drops a row that was not saved, or one left over when the dialog could not be opened. After
    // a successful save the dialog has already ended its own insert, so nothing is cancelled here.
    if (q.isEditing())
        q.cancel();
    atualiza();
}

void TfrmCad_Produtos::btnModificarFornecedorClick()
{
    // Editing is not offered: the button only tells the user to delete the entry and add it again.
    dialogs().alert(kAlerta, QStringLiteral("Para modificar exclua o item e o adicione novamente"));
}

void TfrmCad_Produtos::btnExcluirFornecedorClick()
{
    auto& q = qryFornecedores_Itens;
    if (!q.isActive() || q.isEmpty())
        return;
    if (dialogs().ask(kAlerta, QStringLiteral("Deseja realmente deletar?"), MessageIcon::Question,
                      DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        != DialogButton::Ok)
        return;
    // All four key columns come from the grid's current row, so only that code goes and other
    // codes of the same supplier stay.
    apagaCodigoFornecedor(context().dmgeral.UniConnection1, q.fieldByName(QStringLiteral("codigo")).value(),
                          q.fieldByName(QStringLiteral("codigo_marca")).value(),
                          q.fieldByName(QStringLiteral("codigo_fornecedor")).value(),
                          q.fieldByName(QStringLiteral("codigo_prod_fornec")).value());
    q.refresh();
}

void TfrmCad_Produtos::btnExcluirSimilarClick()
{
    if (!qrySimilares.isActive() || qrySimilares.isEmpty())
        return;
    if (dialogs().ask(kAlerta, QStringLiteral("Deseja realmente deletar?"), MessageIcon::Question,
                      DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        != DialogButton::Ok)
        return;
    // Deletes the link by its own id. The products it connects are not touched here.
    apagaSimilar(context().dmgeral.UniConnection1, qrySimilares.fieldByName(QStringLiteral("id_convert_itens_estoque")).value());
    atualiza();
}

// ---- photos

void TfrmCad_Produtos::btnAdicionaFotoClick()
{
    // Copies a chosen picture into the photo folder, adds an image row for it and shows it. It is
    // allowed only while the product is being edited, although the row is written at once and
    // cancelling the edit does not take it back.
    auto* ds = tabela();
    if (!ds || !ds->isEditing()) {
        dialogs().alert(QStringLiteral("Atenção"), kSomenteEdicao);
        return;
    }
    // The file chooser is an injected service. Without one, the result is the same as when the
    // user picks nothing.
    const QString arquivo = m_servicos.escolheFoto ? m_servicos.escolheFoto(this) : QString();
    if (arquivo.isEmpty())
        return;
    const int id = produtoAtual();
    // The file is copied before the row is written, so an error in copying leaves no row that
    // names a missing file.
    const FotoAdicionada foto = copiaFotoProduto(pastaFotos(), arquivo, id, agora());
    if (!foto.erro.isEmpty()) {
        dialogs().showMessage(foto.erro);
        return;
    }
    const int nova = insereFotoProduto(context().dmgeral.UniConnection1, id, foto.imagem);
    qryImagens.close();
    qryImagens.setParam(QStringLiteral("codigo"), id);
    qryImagens.open();
    // Moves to the new photo, so that the previous and next buttons continue from the picture now
    // shown.
    qryImagens.locate(QStringLiteral("id_produto_imagem"), nova);
    // The row and the copied file stay when the picture cannot be decoded.
    QImageReader leitor(pastaFotos() + foto.imagem);
    const QImage img = leitor.read();
    if (img.isNull()) {
        imgFoto->clear();
        // A file that is not there gets the reader's own text; other reading failures get the
        // general message to choose another picture.
        dialogs().showMessage(leitor.error() == QImageReader::FileNotFoundError ? leitor.errorString() : kImagemInvalida);
        return;
    }
    imgFoto->setPixmap(QPixmap::fromImage(img).scaled(imgFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TfrmCad_Produtos::btnExcluiFotoClick()
{
    auto* ds = tabela();
    if (!ds || !ds->isEditing()) {
        dialogs().alert(QStringLiteral("Atenção"), kSomenteEdicao);
        return;
    }
    if (!qryImagens.isActive() || qryImagens.isEmpty())
        return;
    if (dialogs().ask(kAlerta, QStringLiteral("Deseja deletar foto?"), MessageIcon::Question,
                      DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        != DialogButton::Ok)
        return;
    // Only the row goes: other products may name the same file.
    apagaFotoProduto(context().dmgeral.UniConnection1, qryImagens.fieldByName(QStringLiteral("id_produto_imagem")).value());
    qryImagens.refresh();
    // The box is left empty after the deletion, even if other photos remain; the navigation
    // buttons bring those up.
    imgFoto->clear();
}

void TfrmCad_Produtos::btnFotoAnteriorClick()
{
    if (qryImagens.isActive())
        qryImagens.prior();
    // Called even when the query is closed, because atualiza_img then clears the box.
    atualiza_img();
}

// The navigator's own delete: the current photo row, after the navigator's question; the file stays.
void TfrmCad_Produtos::btnFotoNavExcluiClick()
{
    if (!qryImagens.isActive() || qryImagens.isEmpty())
        return;
    if (!dialogs().askYesNo(kAlerta, QStringLiteral("Excluir registro?")))
        return;
    apagaFotoProduto(context().dmgeral.UniConnection1, qryImagens.fieldByName(QStringLiteral("id_produto_imagem")).value());
    qryImagens.refresh();
    // Unlike btnExcluiFotoClick, this one works outside edit mode and shows the photo that is
    // current after the deletion.
    atualiza_img();
}

void TfrmCad_Produtos::btnFotoProximaClick()
{
    if (qryImagens.isActive())
        qryImagens.next();
    atualiza_img();
}

// ---- search page

void TfrmCad_Produtos::btnPesquisaClick()
{
    // The button is off while the search runs, so a second click cannot start another one. The
    // small guard object switches it on again when the method is left, also when the query throws.
    btnPesquisa->setEnabled(false);
    struct Reativa {
        QPushButton* b;
        ~Reativa() { b->setEnabled(true); }
    } reativa {btnPesquisa};
    // Left joins keep products without a stock row in the result. A product appears once for each
    // combination of stock row, supplier code and barcode: two brands with three supplier codes
    // each and one barcode give six rows. The net price is worked out in the query: 200 with a 10
    // % discount gives 200 - 200 * 10 / 100 = 180, and without a discount the column holds 0.
    QString sql = QStringLiteral(
        "select p.*, e.*, m.marca, g1.grupo1, g2.grupo2, g3.grupo3, fu.fantasia, fo.razao_social,"
        " fi.codigo_prod_fornec, cb.codigo_barras, ue.abreviatura as unidade_entrada_abrev,"
        " us.abreviatura as unidade_saida_abrev, ic.aliquota, rd.descricao as reducao, cf.descricao as ncm_descricao,"
        " (select nfe.status from nf_entrada_itens nei join nf_entrada nfe on nfe.id_nf_entrada = nei.id_nf_entrada"
        "   where nei.id_produto = p.id_produto order by nfe.id_nf_entrada desc limit 1) as nstatus,"
        " (select count(*) from produtos_imagem pi where pi.id_produto = p.id_produto) as imagens,"
        " case when coalesce(e.desconto_varejo, 0) = 0 then 0"
        "   else e.preco_varejo - e.preco_varejo * e.desconto_varejo / 100 end as preco_liquido_varejo,"
        " case when coalesce(e.desconto_atacado, 0) = 0 then 0"
        "   else e.preco_atacado - e.preco_atacado * e.desconto_atacado / 100 end as preco_liquido_atacado,"
        " 0 as dias_defasado_varejo, 0 as dias_defasado_atacado"
        " from produtos p left join estoque e on e.codigo = p.id_produto"
        " left join marca m on m.codigo = e.codigo_marca"
        " left join fornec_itens_estoque fi on fi.codigo = p.id_produto and fi.codigo_marca = e.codigo_marca"
        " left join fornecedores fo on fo.codigo = fi.codigo_fornecedor"
        " left join fornecedores fu on fu.codigo = e.codigo_fornec_ult_compra"
        " left join unidadeprod ue on ue.codigo = p.unidade_entrada left join unidadeprod us on us.codigo = p.unidade_saida"
        " left join icminterno ic on ic.codigo = p.tabela_icm left join reducao rd on rd.codigo = p.tabela_red_base_calc"
        " left join classificacao_fiscal cf on cf.classificacao = p.ncm"
        " left join nivel_grupo1 g1 on g1.codigo_grupo1 = p.codigo_grupo1"
        " left join nivel_grupo2 g2 on g2.codigo_grupo2 = p.codigo_grupo2"
        " left join nivel_grupo3 g3 on g3.codigo_grupo3 = p.codigo_grupo3"
        " left join produtos_codigo_barras cb on cb.id_produto = p.id_produto and cb.id_marca = e.codigo_marca"
        " where true");
    const QString codigo = edtPesqCodigo->text().trimmed().toUpper();
    const QString descricao = edtPesqDescricao->text().trimmed().toUpper();
    // The fixed "where true" above lets each condition be added with "and", whether or not the
    // other is present. With both fields blank the search lists all products.
    if (!codigo.isEmpty())
        sql += QStringLiteral(" and p.codigo_produto like :codigo");
    if (!descricao.isEmpty())
        sql += QStringLiteral(" and p.descricao like :descricao");
    sql += QStringLiteral(" order by p.codigo_produto, p.id_produto");
    auto& q = qryPesquisa_Grade;
    q.close();
    q.setSql(sql);
    // A parameter is set only when its condition was added, since otherwise the statement has no
    // such placeholder. The typed text travels as a parameter and never becomes part of the SQL.
    if (!codigo.isEmpty())
        q.setParam(QStringLiteral("codigo"), padraoContido(codigo));
    if (!descricao.isEmpty())
        q.setParam(QStringLiteral("descricao"), padraoContido(descricao));
    q.open();
    shell::ui::aplicaTelas(*grdPesquisa, q, shell::ui::leTelas(context().dmgeral.qryTelas, QStringLiteral("PRODUTOS")));
}

void TfrmCad_Produtos::grdPesquisaDblClick()
{
    if (!qryPesquisa_Grade.isActive() || qryPesquisa_Grade.isEmpty())
        return;
    // The id is read before the window moves to the product. Several result rows can carry the
    // same id, so the brand of the clicked row is not carried over.
    const int id = qryPesquisa_Grade.fieldByName(QStringLiteral("id_produto")).asInteger();
    pgcOpcoes->setCurrentIndex(0);
    vaiParaProduto(id);
    grdEstoque->setFocus();
}

// ---- tool bar

void TfrmCad_Produtos::btnConsultaClick()
{
    auto* w = platform::ui::windowAs<TfrmConsulta_Produtos>(janela(QStringLiteral("TfrmConsulta_Produtos")));
    // A chooser already on the screen is left alone, so a second click does not start a second
    // choice in the same window.
    if (!w || w->isVisible())
        return;
    // The label button stays off while the chooser is open and comes back whether or not a product
    // was chosen.
    btnEtiqueta->setEnabled(false);
    const std::optional<ProdutoEscolhido> escolhido = w->escolhe(QStringLiteral("PRODUTOS"));
    btnEtiqueta->setEnabled(true);
    // Leaving the chooser without a choice keeps the current product; the first page is selected
    // in either case.
    if (escolhido)
        vaiParaProduto(escolhido->idProduto);
    pgcOpcoes->setCurrentIndex(0);
}

void TfrmCad_Produtos::btnSimilaresClick()
{
    const auto& tem = context().tem_permissao;
    if (!tem || !tem(QStringLiteral("A0500"), QStringLiteral("ACESSO"))) {
        dialogs().showMessage(kAcessoNegado);
        return;
    }
    auto* w = platform::ui::windowAs<TfrmConversoes>(janela(QStringLiteral("TfrmConversoes")));
    if (!w)
        return;
    // The window receives product and brand as text in two of its labels, so they must be filled
    // before it is shown. The brand is "0" when the product has no stock row.
    w->lblid_produto->setText(QString::number(produtoAtual()));
    w->lblid_marca->setText(QString::number(marcaSelecionada()));
    (void)shell::ui::mostraModal(*w);
    atualiza();
}

void TfrmCad_Produtos::btnCopiaClick()
{
    auto* w = platform::ui::windowAs<TfrmCopia_Cad_Produto>(janela(QStringLiteral("TfrmCopia_Cad_Produto")));
    if (!w || produtoAtual() == 0)
        return;
    // The source product and brand are set before showing, because the window works from them.
    w->setOrigem(produtoAtual(), marcaSelecionada());
    if (shell::ui::mostraModal(*w) != ModalResult::Ok)
        return;
    auto& produtos = context().dmgeral.qryProdutos;
    produtos.refresh();
    // The copy is not in the product list until the refresh above. It is then found by the code
    // typed in the copy window, trimmed and in capitals: " ab1 " is looked up as "AB1".
    produtos.locate(QStringLiteral("codigo_produto"), w->edtCodigo->text().trimmed().toUpper());
    atualiza();
}

void TfrmCad_Produtos::btnSincClick()
{
    auto* w = janela(QStringLiteral("TfrmSincronizacao_Resumo"));
    if (!w)
        return;
    // The window is known here only as a QDialog, so its inputs are handed over as dynamic
    // properties, by name, before it is shown.
    w->setProperty("tipo", QStringLiteral("PRODUTO"));
    w->setProperty("id", produtoAtual());
    (void)shell::ui::mostraModal(*w);
}

void TfrmCad_Produtos::btnVarnelClick()
{
    // Only the selected stock row is tested, so the answer can differ from brand to brand. No
    // stock row counts as not enabled.
    if (!qryEstoque_Grade.isActive() || qryEstoque_Grade.isEmpty()
        || qryEstoque_Grade.fieldByName(QStringLiteral("site")).asString().trimmed() != QStringLiteral("SIM")) {
        dialogs().alert(kAlerta, QStringLiteral("Este produto não está habilitado para atualizar no site"));
        return;
    }
    // The product is marked before the program is started, so the mark is already set when it
    // runs. If the start fails the mark remains and the user only sees the message.
    marcaParaSite(context().dmgeral.UniConnection1, produtoAtual());
    const QString programa = QDir(shell::globals().caminho_sistema).filePath(QStringLiteral("bin/varnel.exe"));
    if (!m_servicos.iniciaPrograma || !m_servicos.iniciaPrograma(programa))
        dialogs().showMessage(kNaoDisponivel);
}

void TfrmCad_Produtos::btnMarketplaceClick()
{
    auto* w = janela(QStringLiteral("TfrmMarketplace"));
    if (!w)
        return;
    // The cost comes from the selected stock row; without one an empty text is passed, which keeps
    // "no price" apart from a price of zero.
    w->setProperty("preco_custo", qryEstoque_Grade.isActive() && !qryEstoque_Grade.isEmpty()
                                      ? qryEstoque_Grade.fieldByName(QStringLiteral("preco_custo")).asString()
                                      : QString());
    (void)shell::ui::mostraModal(*w);
}

void TfrmCad_Produtos::btnEtiquetaClick()
{
    auto* w = platform::ui::windowAs<TfrmEtiqueta_Gondola>(janela(QStringLiteral("TfrmEtiqueta_Gondola")));
    if (!w || produtoAtual() == 0)
        return;
    const auto* ds = tabela();
    w->escolheProduto(produtoAtual(), marcaSelecionada(), ds->fieldByName(QStringLiteral("codigo_produto")).asString(),
                      ds->fieldByName(QStringLiteral("descricao")).asString(),
                      qryEstoque_Grade.isActive() && !qryEstoque_Grade.isEmpty()
                          ? qryEstoque_Grade.fieldByName(QStringLiteral("marca")).asString()
                          : QString());
    // The label is generated straight away with the product just set; this method does not show
    // the window itself. Without a stock row it works with brand 0 and an empty brand name.
    w->btnGerarClick();
}

} // namespace kiv::registers::produtos::ui
