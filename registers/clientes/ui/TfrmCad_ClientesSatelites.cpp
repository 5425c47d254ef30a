/*
 * Handles the clicks on the customer's satellite pages, the tool bar and the search grid. A page
 * button checks its own preconditions, then hands a dataset to the shared window opener, which
 * puts a row in insert or edit, shows the register window modally and cancels what that window
 * left unsaved. A purchase credit is marked as excluded instead of being deleted, and a deleted
 * attachment's file is merely noted for later removal. Windows that show one customer's data are
 * filled before they appear. The search grid runs a query of its own, so opening a row first
 * locates the same customer in the main dataset.
 */
#include "registers/clientes/ui/TfrmCad_Clientes.h"
#include "registers/clientes/ui/TfrmCad_Clientes_p.h"
#include "platform/ui/TypedWindow.h"
#include "registers/clientes/ClientesGravacao.h"
#include "registers/clientes/DadosClientes.h"
#include "registers/clientes/ui/TfrmCad_Clientes_Autorizados.h"
#include "registers/clientes/ui/TfrmCad_Clientes_Contatos.h"
#include "registers/clientes/ui/TfrmCad_Clientes_Credito_Compra.h"
#include "registers/clientes/ui/TfrmCad_Clientes_Entrega.h"
#include "registers/consultas/ui/JanelaConsulta.h"
#include "registers/partes/NovosCadastros.h"

#include "platform/crypto/SecretProtector.h"
#include "platform/db/Transaction.h"
#include "platform/decimal/Decimal.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FieldMarks.h"
#include "registers/clientes/ui/LojaClientes.h"
#include "registers/clientes/ui/TfrmConsulta_PedidosClientes.h"
#include "registers/clientes/ui/TfrmHistorico_Clientes_Credito.h"
#include "shell/Cep.h"
#include "shell/Globals.h"
#include "shell/Gravacao.h"
#include "shell/Logs.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/ui/TfrmConsulta_CEP.h"
#include "shell/ui/TfrmLoading.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QPointer>
#include <array>
#include <cmath>

namespace kiv::registers::clientes::ui {

using platform::Decimal;
using platform::db::DatasetState;
using platform::db::Query;
using namespace platform::ui;
using shell::exibe_alerta;
using namespace detail;

// ---- satellite pages and tool bar

namespace {

// The customer's satellite registers, as the register windows they are.
shell::ui::TfrmCad_Modelo* cadastroSatelite(QDialog* w)
{
    // The window arrives as a plain QDialog, so the casts are tried in turn. A window of none of
    // these types makes the last cast give null, which the caller takes as having no register to
    // prepare.
    if (auto* j = platform::ui::windowAs<TfrmCad_Clientes_Entrega>(w))
        return j;
    if (auto* j = platform::ui::windowAs<TfrmCad_Clientes_Contatos>(w))
        return j;
    if (auto* j = platform::ui::windowAs<TfrmCad_Clientes_Autorizados>(w))
        return j;
    return platform::ui::windowAs<TfrmCad_Clientes_Credito_Compra>(w);
}

} // namespace

// The result says that the window was shown, not that anything was stored: it is false just when
// janela gives no window, and ds is then untouched. campoId names the column that receives the
// customer's id and is read for new rows alone, so callers that edit pass nullptr. For an edit the
// caller must already have checked that ds is open and has a row.
bool TfrmCad_Clientes::abreJanelaEdicao(const QString& classe, platform::db::Dataset& ds, bool novo, const char* campoId)
{
    QDialog* w = janela(classe);
    if (!w)
        return false;
    if (novo) {
        // The row is appended and tied to its customer before the window appears, so the window
        // starts on a row that already has its owner.
        ds.append();
        ds.fieldByName(QString::fromLatin1(campoId)).setValue(idCliente());
        if (auto* cadastro = cadastroSatelite(w)) {
            // The append was done here and not by the window itself, so its navigation and its
            // fields have to be set for an insert by hand.
            cadastro->habilita_navegacao(false);
            cadastro->habilita(true);
        }
    } else {
        ds.edit();
    }
    w->exec();
    // A window that closed without storing leaves nothing half-done behind.
    if (ds.isEditing())
        ds.cancel();
    // A new row shows among the others with what the database gave it.
    if (novo)
        ds.refresh();
    return true;
}

void TfrmCad_Clientes::btn6Click()
{
    auto& ds = dados().qryClientes_entrega;
    abreJanelaEdicao(QStringLiteral("TfrmCad_Clientes_Entrega"), ds, true, "ID_CLIENTE");
}

// On a closed or empty list there is no row to edit, and the click does nothing.
void TfrmCad_Clientes::btn5Click()
{
    auto& ds = dados().qryClientes_entrega;
    if (ds.isActive() && !ds.isEmpty())
        abreJanelaEdicao(QStringLiteral("TfrmCad_Clientes_Entrega"), ds, false, nullptr);
}

// The last delivery address can't be removed. A closed dataset counts as 0 rows and is refused
// like an empty one, 1 row is refused as the last, and from 2 rows on the current one goes after
// confirmation.
void TfrmCad_Clientes::btn2Click()
{
    auto& ds = dados().qryClientes_entrega;
    const int linhas = ds.isActive() ? ds.recordCount() : 0;
    if (linhas == 0) {
        exibe_alerta(dialogs(), QStringLiteral("Alerta"), QStringLiteral("Nenhum endereço para ser excluído"), false);
        return;
    }
    if (linhas == 1) {
        exibe_alerta(dialogs(), QStringLiteral("Alerta"), QStringLiteral("Este endereço não pode ser excluído"), false);
        return;
    }
    if (confirmaExclusao(dialogs()))
        ds.del();
}

void TfrmCad_Clientes::btnNovoContatoClick()
{
    // A null id converts to 0, so both a missing and a non-positive id stop here, before a contact
    // without an owner is appended.
    if (idCliente().toInt() <= 0)
        return;
    auto& ds = context().dmgeral.qryClientes_Contatos;
    abreJanelaEdicao(QStringLiteral("TfrmCad_Clientes_Contatos"), ds, true, "id_cliente");
}

void TfrmCad_Clientes::btnModificarContatoClick()
{
    // The contacts come from the shared data module dmgeral, while the addresses, authorised
    // persons and credits come from dados().
    auto& ds = context().dmgeral.qryClientes_Contatos;
    if (idCliente().toInt() <= 0 || !ds.isActive() || ds.isEmpty())
        return;
    abreJanelaEdicao(QStringLiteral("TfrmCad_Clientes_Contatos"), ds, false, nullptr);
}

void TfrmCad_Clientes::btnExcluirContatoClick()
{
    auto& ds = context().dmgeral.qryClientes_Contatos;
    if (!ds.isActive() || ds.isEmpty())
        return;
    if (confirmaExclusao(dialogs()))
        ds.del();
}

void TfrmCad_Clientes::btn8Click()
{
    auto& ds = dados().qryClientes_Autorizados;
    abreJanelaEdicao(QStringLiteral("TfrmCad_Clientes_Autorizados"), ds, true, "id_cliente");
}

void TfrmCad_Clientes::btn7Click()
{
    auto& ds = dados().qryClientes_Autorizados;
    if (ds.isActive() && !ds.isEmpty())
        abreJanelaEdicao(QStringLiteral("TfrmCad_Clientes_Autorizados"), ds, false, nullptr);
}

void TfrmCad_Clientes::btn9Click()
{
    auto& ds = dados().qryClientes_Autorizados;
    if (!ds.isActive() || ds.isEmpty())
        return;
    if (confirmaExclusao(dialogs()))
        ds.del();
}

void TfrmCad_Clientes::SpeedButton3Click()
{
    // The permission is asked for before the dataset is touched, so a refusal leaves no appended
    // row behind.
    if (!exigeMasterB0200())
        return;
    auto& ds = dados().qryClientes_Credito_Compra;
    abreJanelaEdicao(QStringLiteral("TfrmCad_Clientes_Credito_Compra"), ds, true, "ID_CLIENTE");
}

void TfrmCad_Clientes::btnModificar_CreditoClick()
{
    if (!exigeMasterB0200())
        return;
    auto& ds = dados().qryClientes_Credito_Compra;
    if (!ds.isActive() || ds.isEmpty())
        return;
    // A filled exclusao column is the mark of an excluded credit. A value made of blanks trims to
    // empty and counts as not excluded.
    if (!ds.fieldByName(QStringLiteral("exclusao")).asString().trimmed().isEmpty()) {
        dialogs().showMessage(QStringLiteral("Não pode modificar um crédito já excluído!"));
        return;
    }
    abreJanelaEdicao(QStringLiteral("TfrmCad_Clientes_Credito_Compra"), ds, false, nullptr);
}

// Excluding a credit keeps its row: after the checks and a typed reason, the row is stamped and
// posted, so it still shows in the grid with its reason.
void TfrmCad_Clientes::btnExclui_CreditoClick()
{
    if (!exigeMasterB0200())
        return;
    auto& ds = dados().qryClientes_Credito_Compra;
    if (!ds.isActive() || ds.isEmpty())
        return;
    if (!confirmaExclusao(dialogs()))
        return;
    // This test has to come before the one on DATA_UTILIZACAO. An exclusion fills both columns, so
    // in the other order an excluded credit would be reported as a used one.
    if (!ds.fieldByName(QStringLiteral("exclusao")).asString().trimmed().isEmpty()) {
        dialogs().showMessage(QStringLiteral("Credito já excluido!"));
        return;
    }
    if (!ds.fieldByName(QStringLiteral("DATA_UTILIZACAO")).isNull()) {
        dialogs().showMessage(QStringLiteral("Credito já utilizado, não pode ser excluido!"));
        return;
    }
    QVariant motivo;
    shell::entrada_valor(dialogs(), QStringLiteral("Digite o motivo de exclusão"), QStringLiteral("Motivo: "), 3, motivo,
                         340, QString());
    // A reason left null or made of blanks ends up as empty text here, and the credit stays as it
    // was.
    const QString texto = motivo.toString().trimmed();
    if (texto.isEmpty())
        return;
    ds.edit();
    ds.fieldByName(QStringLiteral("DATA_UTILIZACAO")).setAsDateTime(QDateTime::currentDateTime());
    ds.fieldByName(QStringLiteral("exclusao")).setAsString(texto.toUpper());
    ds.post();
}

void TfrmCad_Clientes::SpeedButton5Click()
{
    // Two conditions come before the window: a configured attachment folder, and a customer that
    // is being inserted or modified.
    if (caminhoAnexo().isEmpty()) {
        exibe_alerta(dialogs(), QStringLiteral("Atenção"),
                     QStringLiteral("Antes de anexar um arquivo é preciso configurar o caminho dos anexos no configurador"),
                     false);
        return;
    }
    if (!inserindoOuAlterando()) {
        exibe_alerta(dialogs(), QStringLiteral("Atenção"), QStringLiteral("Somente no modo de modificação ou inserção"), false);
        return;
    }
    QDialog* w = janela(QStringLiteral("TfrmNovo_Anexo"));
    if (!w)
        return;
    w->exec();
    // The window works apart from this grid, so the query is read again to show a row it may have
    // added.
    qryClientes_Anexo.refresh();
}

void TfrmCad_Clientes::SpeedButton4Click()
{
    auto& ds = qryClientes_Anexo;
    if (!ds.isActive() || ds.isEmpty())
        return;
    // Only the name part counts (a stored "../x" or "/etc/x" stays in the folder), and only a document
    // type is handed to the desktop: a script or launcher in the folder is never run by a click.
    const QString nome = QFileInfo(ds.fieldByName(QStringLiteral("documento")).asString().trimmed()).fileName();
    // The suffix is lower-cased before the look-up, so the entries here must be lower case. It is
    // the part after the last dot: "Foto.JPG" gives "jpg" and opens, while "nota.pdf.sh" gives
    // "sh" and is refused. A name without a suffix is refused too.
    static const QStringList tipos{
        QStringLiteral("pdf"), QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("gif"),
        QStringLiteral("bmp"), QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("webp"), QStringLiteral("txt"),
        QStringLiteral("csv"), QStringLiteral("xml"),  QStringLiteral("rtf"),  QStringLiteral("doc"),  QStringLiteral("docx"),
        QStringLiteral("odt"), QStringLiteral("xls"),  QStringLiteral("xlsx"), QStringLiteral("ods"),  QStringLiteral("zip")};
    if (nome.isEmpty() || !tipos.contains(QFileInfo(nome).suffix().toLower())) {
        exibe_alerta(dialogs(), QStringLiteral("Atenção"), QStringLiteral("Tipo de arquivo não permitido: ") + nome, false);
        return;
    }
    // The two parts are joined as they are, so caminhoAnexo() has to bring its own trailing
    // separator.
    const QString arquivo = caminhoAnexo() + nome;
    // A service set in m_servicos takes the place of the desktop, and its result is ignored.
    if (m_servicos.abreArquivo)
        (void)m_servicos.abreArquivo(arquivo);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
}

void TfrmCad_Clientes::SpeedButton2Click()
{
    if (!inserindoOuAlterando()) {
        exibe_alerta(dialogs(), QStringLiteral("Atenção"), QStringLiteral("Somente no modo de modificação ou inserção"), false);
        return;
    }
    if (!exigeMasterB0200())
        return;
    auto& ds = qryClientes_Anexo;
    if (!ds.isActive() || ds.isEmpty())
        return;
    if (!confirmaExclusao(dialogs()))
        return;
    // The row goes inside the edit; its file only once "Gravar" commits it.
    const QString arquivo = caminhoAnexo() + ds.fieldByName(QStringLiteral("documento")).asString().trimmed();
    // The path was built above, while this row was still current; after the delete its documento
    // can no longer be read.
    ds.del();
    m_anexosExcluidos << arquivo;
}

namespace {

// The windows that are filled for a customer before they are shown; a window of another area is
// reached by its invokable `atualiza`.
void atualiza(QDialog* w, const QVariant& id)
{
    // The two known windows are called through their types. With the direct connection the by-name
    // call also runs to its end before control returns, so the window is filled by the time it is
    // shown.
    if (auto* pedidos = platform::ui::windowAs<kiv::registers::clientes::ui::TfrmConsulta_PedidosClientes>(w))
        pedidos->atualiza(id);
    else if (auto* historico = platform::ui::windowAs<kiv::registers::clientes::ui::TfrmHistorico_Clientes_Credito>(w))
        historico->atualiza(id);
    else
        QMetaObject::invokeMethod(w, "atualiza", Qt::DirectConnection, Q_ARG(QVariant, id));
}

} // namespace

// Filling comes before exec because exec blocks until the window is closed.
void TfrmCad_Clientes::mostraDoCliente(const QString& classe)
{
    QDialog* w = janela(classe);
    if (!w)
        return;
    atualiza(w, idCliente());
    w->exec();
}

void TfrmCad_Clientes::btn14Click()
{
    mostraDoCliente(QStringLiteral("TfrmConsulta_Cliente_Credito"));
}

void TfrmCad_Clientes::btn15Click()
{
    // This window is shown without being given the customer, unlike those that go through
    // mostraDoCliente.
    if (QDialog* w = janela(QStringLiteral("TfrmLimite_Credito")))
        w->exec();
}

void TfrmCad_Clientes::btn16Click()
{
    mostraDoCliente(QStringLiteral("TfrmConsulta_PedidosClientes"));
}

void TfrmCad_Clientes::btn10Click()
{
    mostraDoCliente(QStringLiteral("TfrmHistorico_Clientes_Credito"));
}

// Sends the customer to the shop and reports the result in one message. An exception and an answer
// starting with ERRO are the two failures; anything else, an empty answer included, is reported as
// success.
void TfrmCad_Clientes::btn17Click()
{
    const QVariant id = idCliente();
    if (id.isNull())
        return;
    QStringList resposta;
    QString erro;
    {
        // The waiting window is kept between clicks. Its parent is this register, so it dies with
        // it; the QPointer then turns null and the next click builds another instead of using a
        // dangling pointer.
        static QPointer<shell::ui::TfrmLoading> loading;
        if (!loading)
            loading = new shell::ui::TfrmLoading(this);
        // The enclosing block ends this scope before the result is shown, so the waiting window
        // doesn't stay up behind the message.
        shell::ui::LoadingScope aguarde(*loading);
        const bool senha = dialogs().ask(QStringLiteral("Atenção"), QStringLiteral("Deseja atualizar a senha?"),
                                         MessageIcon::Question, DialogButtons(DialogButton::Yes) | DialogButton::No)
                           == DialogButton::Yes;
        // The error is kept as text instead of being shown here, because the waiting scope is
        // still active inside this block.
        try {
            resposta = m_servicos.enviaLoja ? m_servicos.enviaLoja(id.toInt(), senha)
                                            : envia_cliente_loja(context().dmgeral, id.toInt(), senha);
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
    }
    if (!erro.isEmpty())
        dialogs().showMessage(erro);
    else if (!resposta.isEmpty() && resposta.first() == u"ERRO")
        dialogs().showMessage(resposta.value(1));
    else
        dialogs().showMessage(QStringLiteral("Atualizado com sucesso"));
}

// ---- search grid

void TfrmCad_Clientes::configura_grid()
{
    // The columns below are looked up in this query, which needs it open to have fields. When no
    // search has run yet, the empty form of the query supplies them.
    if (!qryConsultaCliente.isActive()) {
        qryConsultaCliente.setSql(consultaClientesVazia());
        qryConsultaCliente.open();
    }
    Query telas(context().dmgeral.UniConnection1,
                QStringLiteral("select * from telas where tabela = :tabela order by posicao"));
    telas.setParam(QStringLiteral("tabela"), QStringLiteral("CLIENTES"));
    telas.open();
    QList<DbGrid::Column> colunas;
    const int letra = fontMetrics().averageCharWidth();
    for (telas.first(); !telas.eof(); telas.next()) {
        platform::db::Field& f = qryConsultaCliente.fieldByName(telas.fieldByName(QStringLiteral("campo")).asString().trimmed());
        const QString mascara = telas.fieldByName(QStringLiteral("mascara")).asString().trimmed();
        // The mask is a number format, so it is applied to numeric fields alone; a mask stored for
        // a text or date column is ignored.
        if (!mascara.isEmpty()
            && (f.dataType() == platform::db::FieldType::Integer || f.dataType() == platform::db::FieldType::Float
                || f.dataType() == platform::db::FieldType::Decimal || f.dataType() == platform::db::FieldType::LargeInt
                || f.dataType() == platform::db::FieldType::SmallInt))
            f.setDisplayFormat(mascara);
        // The stored width counts characters and the grid wants pixels: 30 characters at an
        // average of 7 pixels make 210.
        colunas.append({f.fieldName(), telas.fieldByName(QStringLiteral("campo_exibicao")).asString().trimmed(),
                        telas.fieldByName(QStringLiteral("largura")).asInteger() * letra, true});
    }
    dbgrdDBGrd1->setColumns(colunas);
}

// The search text, the column and the two options become a query with its parameters, or an error
// text. On an error the old result stays in the grid and the focus returns to the search box.
void TfrmCad_Clientes::btn12Click()
{
    const ConsultaClientes consulta =
        consultaClientes(cbbColuna->currentText(), edtPesquisa->text(), rbInicia->isChecked(), chk1->isChecked());
    if (!consulta.erro.isEmpty()) {
        dialogs().showMessage(consulta.erro);
        edtPesquisa->setFocus();
        return;
    }
    // The query is closed before its SQL is replaced, and the parameters are set after it, because
    // they belong to the new text.
    qryConsultaCliente.close();
    qryConsultaCliente.setSql(consulta.sql);
    qryConsultaCliente.setParam(QStringLiteral("texto"), consulta.texto);
    qryConsultaCliente.setParam(QStringLiteral("ativo"), consulta.ativo);
    qryConsultaCliente.open();
    if (qryConsultaCliente.isEmpty())
        dialogs().showMessage(QStringLiteral("Nenhum Cliente Encontrado"));
}

// The grid shows a separate query, so the row's customer is first found in the main dataset;
// without a match nothing is opened and the register stays where it was.
void TfrmCad_Clientes::dbgrdDBGrd1DblClick()
{
    if (!qryConsultaCliente.isActive() || qryConsultaCliente.isEmpty())
        return;
    const QVariant id = qryConsultaCliente.fieldByName(QStringLiteral("id_cliente")).value();
    if (id.toInt() <= 0)
        return;
    if (!context().dmgeral.qryClientes.locate(QStringLiteral("id_cliente"), id))
        return;
    pesq();
    DBGrd1DblClick();
}

// Enter in the search grid arrives here, through the key handler set in buildGrade.
void TfrmCad_Clientes::abreDaGrade()
{
    if (!qryConsultaCliente.isActive() || qryConsultaCliente.isEmpty())
        return;
    context().dmgeral.qryClientes.locate(QStringLiteral("id_cliente"),
                                         qryConsultaCliente.fieldByName(QStringLiteral("id_cliente")).value());
    pesq();
    DBGrd1DblClick();
}

} // namespace kiv::registers::clientes::ui
