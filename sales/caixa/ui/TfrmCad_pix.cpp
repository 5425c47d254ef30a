/*
 * Edits PIX accounts through the inherited register window, with most editors bound to qryPix and
 * the two secrets carried by hand. FormShow loads the rows, and mostraSegredos fills the secret
 * boxes from the current one. On saving, btnSalvarClick moves the typed secrets into the row
 * before the base class saves it. The dataset belongs to the data module passed in, which must
 * outlive the window.
 */
#include "sales/caixa/ui/TfrmCad_pix.h"

#include "payments/pix/TDMPix.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/UnhandledError.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kiv::sales::caixa::ui {

using namespace platform::ui;

TfrmCad_pix::TfrmCad_pix(shell::ui::CadastroContext context, payments::pix::TDMPix& dmPix, QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent), m_dmPix(dmPix)
{
    setObjectName(QStringLiteral("frmCad_pix"));
    setWindowTitle(QStringLiteral("Cadastro de PIX"));
    // Held in a public member so that another picker can take the dialog's place; cancelling the
    // dialog gives an empty path.
    escolheArquivo = [](QWidget* pai) { return QFileDialog::getOpenFileName(pai); };
    dsTabela->setDataset(&m_dmPix.qryPix);

    auto* pagina = new QVBoxLayout(tsDetalhe);
    pagina->setContentsMargins(16, 14, 16, 16);
    auto* box = new QGroupBox(QStringLiteral("PIX"), tsDetalhe);
    box->setObjectName(QStringLiteral("grpDados"));
    auto* grade = new QGridLayout(box);
    grade->setHorizontalSpacing(12);
    grade->setVerticalSpacing(4);
    pagina->addWidget(box);
    pagina->addStretch(1);
    int linha = 0;
    // Each value of linha takes two grid rows, the label above its control: linha 2 puts the label
    // in row 4 and the control in row 5. linha is captured by reference, so each ++linha below
    // moves the next controls down.
    const auto poe = [&](QWidget* w, const QString& rotulo, int coluna, int largura = 1) {
        grade->addWidget(new QLabel(rotulo, box), linha * 2, coluna, 1, largura);
        grade->addWidget(w, linha * 2 + 1, coluna, 1, largura);
    };
    const auto campo = [&](auto* e, const char* nome, const char* coluna) {
        e->setObjectName(QString::fromLatin1(nome));
        e->setDataSource(dsTabela);
        e->setDataField(QString::fromLatin1(coluna));
        return e;
    };
    // These boxes get no data source, so moving to another row does not change their text;
    // mostraSegredos has to do it. They stay disabled until habilita turns them on.
    const auto mascarado = [&](const char* nome) {
        auto* e = new QLineEdit(box);
        e->setObjectName(QString::fromLatin1(nome));
        e->setEchoMode(QLineEdit::Password);
        e->setEnabled(false);
        return e;
    };
    // Fills the two members passed by reference and lays edit and button side by side across all
    // three columns. The click handler outlives this constructor, so it captures only this and the
    // coluna pointer, not the local helpers. That pointer must stay valid as long as the button
    // does, which string literals ensure.
    const auto arquivo = [&](DbEdit*& edit, QToolButton*& botao, const char* nomeEdit, const char* nomeBotao,
                             const char* coluna, const QString& rotulo) {
        edit = campo(new DbEdit(box), nomeEdit, coluna);
        botao = new QToolButton(box);
        botao->setObjectName(QString::fromLatin1(nomeBotao));
        botao->setText(QStringLiteral("..."));
        auto* par = new QWidget(box);
        auto* h = new QHBoxLayout(par);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(edit, 1);
        h->addWidget(botao);
        poe(par, rotulo, 0, 3);
        connect(botao, &QToolButton::clicked, this, [this, coluna] { guarded(this, [this, coluna] { escolhe(coluna); }); });
    };

    // The key is shown but cannot be typed over.
    edtId = campo(new DbEdit(box), "edtId", "id_pix");
    edtId->setReadOnly(true);
    poe(edtId, QStringLiteral("ID"), 0);
    edtNome = campo(new DbEdit(box), "edtNome", "nome");
    edtNome->setMaxLength(40);
    setTag(edtNome, 1);
    poe(edtNome, QStringLiteral("Nome"), 1, 2);
    ++linha;
    cbbBanco = campo(new DbComboBox(box), "cbbBanco", "banco");
    cbbBanco->addItems({QStringLiteral("BANCO BRASIL"), QStringLiteral("SICREDI")});
    poe(cbbBanco, QStringLiteral("Banco"), 0);
    edtCnpj = campo(new DbEdit(box), "edtCnpj", "cnpj");
    edtCnpj->setMaxLength(14);
    poe(edtCnpj, QStringLiteral("CNPJ do banco"), 1);
    cbbAmbiente = campo(new DbComboBox(box), "cbbAmbiente", "ambiente");
    cbbAmbiente->addItems({QStringLiteral("HOMOLOGACAO"), QStringLiteral("PRODUCAO"), QStringLiteral("PRE PRODUCAO")});
    poe(cbbAmbiente, QStringLiteral("Ambiente"), 2);
    ++linha;
    cbbExibicao = campo(new DbComboBox(box), "cbbExibicao", "exibicao");
    cbbExibicao->addItems({QStringLiteral("TELA"), QStringLiteral("IMPRESSORA")});
    poe(cbbExibicao, QStringLiteral("Exibição"), 0);
    edtChavePix = campo(new DbEdit(box), "edtChavePix", "chavepix");
    edtChavePix->setMaxLength(250);
    poe(edtChavePix, QStringLiteral("Chave PIX"), 1, 2);
    ++linha;
    edtClientId = campo(new DbEdit(box), "edtClientId", "clientid");
    edtClientId->setMaxLength(250);
    poe(edtClientId, QStringLiteral("Client ID"), 0);
    edtClientSecret = mascarado("edtClientSecret");
    poe(edtClientSecret, QStringLiteral("Client Secret"), 1);
    edtDeveloperAppKey = campo(new DbEdit(box), "edtDeveloperAppKey", "developerappkey");
    edtDeveloperAppKey->setMaxLength(255);
    poe(edtDeveloperAppKey, QStringLiteral("Developer Aplication Key"), 2);
    ++linha;
    arquivo(edtArqCertificado, btnArqCertificado, "edtArqCertificado", "btnArqCertificado", "arqcertificadopfx",
            QStringLiteral("Arq Certificado PFX"));
    ++linha;
    edtSenhaCertificado = mascarado("edtSenhaCertificado");
    poe(edtSenhaCertificado, QStringLiteral("Senha Certificado"), 0);
    ++linha;
    arquivo(edtArqChavePrivada, btnArqChavePrivada, "edtArqChavePrivada", "btnArqChavePrivada",
            "arquivochaveprivada", QStringLiteral("Arquivo Chave Privada"));
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(2, 1);

    dbgrdDBGrd1->setColumns({{QStringLiteral("id_pix"), QStringLiteral("ID"), 60},
                             {QStringLiteral("nome"), QStringLiteral("Nome"), 220},
                             {QStringLiteral("banco"), QStringLiteral("Banco"), 140},
                             {QStringLiteral("ambiente"), QStringLiteral("Ambiente"), 120},
                             {QStringLiteral("chavepix"), QStringLiteral("Chave PIX"), 220}});
    dbgrdDBGrd1->onDblClick = [this] { DBGrd1DblClick(); };
    dbgrdDBGrd1->onKeyDown = [this](QKeyEvent& e) { return DBGrd1KeyDown(e); };
    // A notification without a field refreshes the secrets; one that names a field is passed over.
    dsTabela->onDataChange = [this](platform::db::Field* f) {
        if (!f)
            mostraSegredos();
    };
}

// The secrets are never bound: the editors show the opened value, "Gravar" stores the protected one.
void TfrmCad_pix::mostraSegredos()
{
    auto& q = m_dmPix.qryPix;
    // With the query closed, without rows or in edit, both boxes go blank and nothing is opened.
    const bool linha = q.isActive() && !q.isEmpty() && !q.isEditing();
    edtClientSecret->setText(linha ? m_dmPix.abre(q.fieldByName(QStringLiteral("clientsecret")).asString()) : QString());
    edtSenhaCertificado->setText(
        linha ? m_dmPix.abre(q.fieldByName(QStringLiteral("senhacertificadopfx")).asString()) : QString());
}

void TfrmCad_pix::FormShow()
{
    codigo_acesso = QStringLiteral("A4000");
    // Without access the base FormShow still runs, but the rows are not loaded here.
    if (!acessoLiberado()) {
        TfrmCad_Modelo::FormShow();
        return;
    }
    auto& q = m_dmPix.qryPix;
    // The shared query may arrive already open, so it is closed before its SQL is replaced; each
    // permitted showing thus reads the table again.
    q.close();
    q.setSql(QStringLiteral("select * from pix order by id_pix"));
    q.open();
    q.first();
    mostraSegredos();
    TfrmCad_Modelo::FormShow();
}

void TfrmCad_pix::edtPesquisaChange()
{
    // The filter on nome is rebuilt before the base handler runs, so the base finds the one for
    // the current text.
    filtro_pesquisa = filtroLike(QStringLiteral("nome"), edtPesquisa->text());
    TfrmCad_Modelo::edtPesquisaChange();
}

void TfrmCad_pix::btnNovoClick()
{
    TfrmCad_Modelo::btnNovoClick();
    // The boxes are unbound, so a new row does not empty them. Without this, the secrets of the
    // account shown before could be saved into the new one.
    edtClientSecret->clear();
    edtSenhaCertificado->clear();
    // The detail page comes forward first, so that the box receiving the focus is visible.
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    edtNome->setFocus();
}

void TfrmCad_pix::btnModificarClick()
{
    TfrmCad_Modelo::btnModificarClick();
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    edtNome->setFocus();
}

void TfrmCad_pix::habilita(bool valor)
{
    TfrmCad_Modelo::habilita(valor);
    // The secret boxes and the "..." buttons have no data source, so they are switched here
    // together with the base class's controls.
    edtClientSecret->setEnabled(valor);
    edtSenhaCertificado->setEnabled(valor);
    btnArqCertificado->setEnabled(valor);
    btnArqChavePrivada->setEnabled(valor);
}

void TfrmCad_pix::btnSalvarClick()
{
    auto& q = m_dmPix.qryPix;
    // The protected values must be in the row before the base class saves it. Both are written on
    // each save, changed or not, from whatever the boxes hold, so an emptied box replaces the
    // stored value too. Outside an edit the row is left alone.
    if (q.isEditing()) {
        q.fieldByName(QStringLiteral("clientsecret")).setAsString(m_dmPix.protege(edtClientSecret->text()));
        q.fieldByName(QStringLiteral("senhacertificadopfx")).setAsString(m_dmPix.protege(edtSenhaCertificado->text()));
    }
    TfrmCad_Modelo::btnSalvarClick();
    // If the row is still in edit after the base call, the boxes keep what was typed; otherwise
    // they are filled again from the row.
    if (!q.isEditing())
        mostraSegredos();
}

void TfrmCad_pix::escolhe(const char* campo)
{
    auto& q = m_dmPix.qryPix;
    // Outside an edit, or with no picker set, the click does nothing and no dialog opens.
    if (!q.isEditing() || !escolheArquivo)
        return;
    const QString caminho = escolheArquivo(this);
    // An empty path means no choice, so the present one stays. Otherwise the path itself goes into
    // the field, not the file's content, and reaches the table only when the row is saved.
    if (!caminho.isEmpty())
        q.fieldByName(QString::fromLatin1(campo)).setAsString(caminho);
}

} // namespace kiv::sales::caixa::ui
