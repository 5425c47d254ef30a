/*
 * Builds the workshop's five small registers from one window class and a static table that pairs
 * each screen's descriptor with its extra rules. criaCadastroOficina finds the row by class name
 * and hands both halves to TfrmCad_Oficina, which leaves the general work to TfrmCad_Auxiliar and
 * steps in where the rules ask for it: on leaving the name, saving, deleting, showing and closing,
 * and for the checklists' inactive filter. The rules are read at those events through a reference
 * into the table. Names are checked in the dataset's current record, use by service orders in the
 * database.
 */
#include "services/ui/CadastrosOficina.h"

#include "platform/db/Dataset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "services/CadastrosOficina.h"
#include "shell/Tdmgeral.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLayout>
#include <stdexcept>

namespace kiv::services::ui {

using platform::db::DatasetState;
using platform::ui::DialogButton;
using platform::ui::DialogButtons;
using platform::ui::MessageIcon;
using shell::Tdmgeral;
using shell::ui::CampoAuxiliar;
using shell::ui::ColunaAuxiliar;
using shell::ui::DescritorAuxiliar;
using shell::ui::Editor;
using shell::ui::Pesquisa;

namespace {

constexpr const char* kSimNaoAcento = "SIM|NÃO";
// For the two checklists, whose SQL filters compare ativo with 'NAO'. Offering the accented form
// there would store a value those filters are not written for.
constexpr const char* kSimNao = "SIM|NAO";

constexpr CampoAuxiliar kSeguradoras[] = {
    {"id_seguradora", "Código", Editor::Desabilitado, 6},
    {"nome", "Nome", Editor::Texto, 50},
    {"ativo", "Ativo", Editor::Escolha, 4, false, kSimNaoAcento},
};
constexpr ColunaAuxiliar kSeguradorasGrade[] = {
    {"id_seguradora", "Código", 70}, {"nome", "Nome", 360}, {"ativo", "Ativo", 70}};

// The code editor stays as it is at Novo and Modificar: it is read-only, the database gives the key.
constexpr CampoAuxiliar kStatus[] = {
    {"id_os_status", "Código", Editor::Chave, 6},
    {"descricao", "Descricao", Editor::Texto, 14},
    {"ativo", "Ativo", Editor::Escolha, 4, false, kSimNaoAcento},
};
constexpr ColunaAuxiliar kStatusGrade[] = {
    {"id_os_status", "Código", 70}, {"descricao", "Descrição", 200}, {"ativo", "Ativo", 70}};

constexpr CampoAuxiliar kGarantia[] = {
    {"id_msggarantiaos", "Código", Editor::Desabilitado, 6},
    {"nome", "Nome", Editor::Texto, 30},
    {"mensagem", "Mensagem", Editor::Memo, 500},
    {"ativo", "Ativo", Editor::Escolha, 4, false, kSimNaoAcento},
};
constexpr ColunaAuxiliar kGarantiaGrade[] = {
    {"id_msggarantiaos", "Código", 70}, {"nome", "Nome", 260}, {"mensagem", "Mensagem", 360}, {"ativo", "Ativo", 70}};

constexpr CampoAuxiliar kChecklistServico[] = {
    {"id_servico_checklist", "Código", Editor::Desabilitado, 6},
    {"nome", "Descrição", Editor::Texto, 40, true},
    {"ativo", "Ativo", Editor::Escolha, 3, false, kSimNao},
};
constexpr ColunaAuxiliar kChecklistServicoGrade[] = {
    {"id_servico_checklist", "Código", 70}, {"nome", "Descrição", 360}, {"ativo", "Ativo", 70}};

constexpr CampoAuxiliar kChecklistEntrada[] = {
    {"id_checklist_entrada", "Código", Editor::Desabilitado, 6},
    {"nome", "Descrição", Editor::Texto, 40, true},
    {"ativo", "Ativo", Editor::Escolha, 3, false, kSimNao},
};
constexpr ColunaAuxiliar kChecklistEntradaGrade[] = {
    {"id_checklist_entrada", "Código", 70}, {"nome", "Descrição", 360}, {"ativo", "Ativo", 70}};

// Every value other than "NAO" counts as active in the checklists, an empty one too.
constexpr const char* kChecklistAtivos = "coalesce(ativo, '') <> 'NAO'";

// One register: what the base window works from, and what TfrmCad_Oficina adds to it.
struct Cadastro {
    DescritorAuxiliar descritor;
    RegrasOficina regras;
};

// Designated initializers have to follow the member order of their struct, and a member left out
// takes its declared default. A row with exclusaoPropria also needs a real usadoPelaOs, because
// btnExcluirClick casts the number without testing for -1. The table has static storage, so a
// window may keep a reference into it.
const Cadastro kCadastros[] = {
    {{.classe = "TfrmCad_Seguradoras",
      .titulo = "Cadastro de Seguradoras",
      .codigo = "A0600",
      .tabela = "seguradoras",
      .query = nullptr,
      .ordenacao = "nome",
      .colunaPesquisa = "nome",
      .foco = "nome",
      .padroes = "ativo=SIM",
      .gravaNoEnter = "ativo",
      .campos = kSeguradoras,
      .colunas = kSeguradorasGrade,
      .propria = "qrySeguradoras"},
     {.msgSalvar = "Nome tem que ter um valor",
      .msgNomeVazio = "O campo nome da seguradora não pode ser vazio",
      .msgNomeRepetido = "Já existe uma seguradora com esse nome",
      .exclusaoPropria = true,
      .usadoPelaOs = static_cast<int>(UsadoPelaOs::Seguradora),
      .msgEmUso = "Essa seguradora esta ligado a uma ou mais OS",
      .nomeUnico = static_cast<int>(NomeUnico::Seguradora),
      .reabreAtivosAoFechar = true}},
    {{.classe = "TfrmOs_Status",
      .titulo = "Status da OS",
      .codigo = "A0300",
      .tabela = "os_status",
      .query = nullptr,
      .ordenacao = "descricao",
      .foco = "descricao",
      .padroes = "ativo=SIM",
      .gravaNoEnter = "ativo",
      .campos = kStatus,
      .colunas = kStatusGrade,
      .propria = "qryOs_status"},
     {.campoNome = "descricao",
      .msgSalvar = "Descrição tem que ter um valor",
      .exclusaoPropria = true,
      .usadoPelaOs = static_cast<int>(UsadoPelaOs::Status),
      .msgEmUso = "Já existe uma OS com esse status",
      .gravaNoEnterExtra = "descricao"}},
    {{.classe = "TfrmCad_Msg_Garantia_Servico",
      .titulo = "Manutenção de Tabela Auxiliar - Mensagem de Garantia de Serviço",
      .codigo = "A2400",
      .tabela = "msggarantiaos",
      .query = nullptr,
      .ordenacao = "nome",
      .pesquisa = Pesquisa::Todos,
      .foco = "nome",
      .padroes = "ativo=SIM",
      .gravaNoEnter = "ativo",
      .campos = kGarantia,
      .colunas = kGarantiaGrade,
      .propria = "qryMsg_Garantia_Servico"},
     {.msgSalvar = "Nome tem que ter um valor",
      .msgNomeRepetido = "Já existe uma mensagem de garantia de os com esse nome",
      .nomeRepetidoVoltaFoco = false,
      .exclusaoPropria = true,
      .usadoPelaOs = static_cast<int>(UsadoPelaOs::MensagemGarantia),
      .msgEmUso = "Essa mensagem de garantia de serviço esta ligado a uma ou mais OS",
      .perguntaOkCancelar = true,
      .nomeUnico = static_cast<int>(NomeUnico::MensagemGarantia)}},
    {{.classe = "TfrmServico_Checklist",
      .titulo = "Checklist Serviço",
      .codigo = "A3800",
      .tabela = "servicos_checklist",
      .query = nullptr,
      .condicao = kChecklistAtivos,
      .ordem = "nome",
      .colunaPesquisa = "nome",
      .escondeCodigo = true,
      .foco = "nome",
      .padroes = "ativo=SIM",
      .gravaAoSair = "ativo",
      .campos = kChecklistServico,
      .colunas = kChecklistServicoGrade,
      .propria = "qryServicos_Checklist"},
     {.checklist = true}},
    {{.classe = "TfrmEntrada_Checklist",
      .titulo = "Checklist Entrada",
      .codigo = "A3800",
      .tabela = "checklist_entrada",
      .query = nullptr,
      .condicao = kChecklistAtivos,
      .ordem = "nome",
      .colunaPesquisa = "nome",
      .escondeCodigo = true,
      .foco = "nome",
      .padroes = "ativo=SIM",
      .gravaAoSair = "ativo",
      .campos = kChecklistEntrada,
      .colunas = kChecklistEntradaGrade,
      .propria = "qryChecklist_Entrada"},
     {.checklist = true}},
};

// Kept by hand beside kCadastros: a class added there must be added here to be listed, and a name
// found only here makes criaCadastroOficina throw.
constexpr const char* kClasses[] = {"TfrmCad_Seguradoras", "TfrmOs_Status", "TfrmCad_Msg_Garantia_Servico",
                                    "TfrmServico_Checklist", "TfrmEntrada_Checklist"};

// Decodes as UTF-8 because titles and messages carry accented letters; read as Latin-1, the two
// bytes of "Ã" in "NÃO" would become two characters.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// Null and "" both mean that a rule's text is not set. The null test comes first so that the
// second one never reads through a null pointer.
bool vazio(const char* text)
{
    return !text || !*text;
}

} // namespace

// m_regras is a reference, so regras must outlive the window; a temporary would be left dangling.
// The look-ups by field name rely on the base constructor having made the editors.
TfrmCad_Oficina::TfrmCad_Oficina(const DescritorAuxiliar& descritor, const RegrasOficina& regras,
                                 shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Auxiliar(descritor, std::move(context), parent), m_regras(regras)
{
    // Either check is reason enough for the exit handler: a message for the empty name, or a
    // uniqueness rule, where -1 stands for none.
    if (QWidget* nome = editor(s(regras.campoNome)); nome && (!vazio(regras.msgNomeVazio) || regras.nomeUnico >= 0))
        platform::ui::onExit(nome, [this] { nomeExit(); });
    if (QWidget* w = editor(s(regras.gravaNoEnterExtra)))
        platform::ui::onKeyDown(w, [this](QKeyEvent& e) {
            if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
                return false;
            // The save is called directly and not through the button, so the button's enabled
            // state has to be tested here. Enter counts as handled even when nothing could be
            // saved.
            if (btnSalvar->isEnabled())
                btnSalvarClick();
            return true;
        });
    if (regras.checklist) {
        chk1 = new QCheckBox(QStringLiteral("Mostrar Inativos"), grpPesquisa);
        chk1->setObjectName(QStringLiteral("chk1"));
        grpPesquisa->layout()->addWidget(chk1);
        // clicked fires for the user's action and not for setChecked, so clearing the box inside
        // mostraInativosClick does not run the handler again.
        connect(chk1, &QCheckBox::clicked, this, [this] { platform::ui::guarded(this, [this] { mostraInativosClick(); }); });
    }
}

void TfrmCad_Oficina::FormShow()
{
    // The insurer register leaves every customer in the shared list, as the service-order screen expects.
    if (m_regras.reabreAtivosAoFechar) {
        auto& clientes = context().dmgeral.qryClientes;
        clientes.close();
        clientes.setSql(QStringLiteral("select * from clientes"));
        clientes.open();
    }
    TfrmCad_Auxiliar::FormShow();
}

void TfrmCad_Oficina::FormClose(platform::ui::CloseAction& action)
{
    // The base goes first because it can refuse the close by leaving None in action. The register
    // then stays open, and its rows must not be swapped for the filtered list.
    TfrmCad_Auxiliar::FormClose(action);
    if (action == platform::ui::CloseAction::None || !m_regras.reabreAtivosAoFechar)
        return;
    // The service-order screen lists the active insurers only.
    query().close();
    query().setSql(QStringLiteral("select * from seguradoras where ativo = :ativo"));
    query().setParam(QStringLiteral("ativo"), QStringLiteral("SIM"));
    query().open();
}

// Checks the name while a record is being inserted or edited. The empty check comes first and ends
// the method, and a blank name without a message for it is let through here, so the uniqueness
// query never gets a blank name.
void TfrmCad_Oficina::nomeExit()
{
    if (!query().isEditing())
        return;
    // Read from the dataset field, not from the widget. Trimming serves only the emptiness tests:
    // "  " counts as empty, while " Azul " goes to nomeEmUso with its spaces.
    const QString nome = query().fieldByName(s(m_regras.campoNome)).asString();
    QWidget* campo = editor(s(m_regras.campoNome));
    if (!vazio(m_regras.msgNomeVazio) && nome.trimmed().isEmpty()) {
        dialogs().showMessage(s(m_regras.msgNomeVazio));
        bringToFront(campo);
        return;
    }
    if (m_regras.nomeUnico < 0 || nome.trimmed().isEmpty())
        return;
    // A record being inserted has no stored row yet, so the id is a null QVariant. In an edit it
    // carries the key, field 0, which tells the row from others with the same name.
    const QVariant id = query().state() == DatasetState::Insert ? QVariant()
                                                                : query().field(0).value();
    if (nomeEmUso(context().dmgeral.UniConnection1, static_cast<NomeUnico>(m_regras.nomeUnico), nome, id)) {
        dialogs().showMessage(s(m_regras.msgNomeRepetido));
        // The warranty messages only warn and leave the focus where the user went; the insurers go
        // back to the name.
        if (m_regras.nomeRepetidoVoltaFoco)
            bringToFront(campo);
    }
}

// Enter in the extra editor arrives here too. A blank name returns before the base method is
// called, so the record is not handed on for saving.
void TfrmCad_Oficina::btnSalvarClick()
{
    if (query().isEditing() && !vazio(m_regras.msgSalvar)
        && query().fieldByName(s(m_regras.campoNome)).asString().trimmed().isEmpty()) {
        dialogs().showMessage(s(m_regras.msgSalvar));
        bringToFront(editor(s(m_regras.campoNome)));
        return;
    }
    TfrmCad_Auxiliar::btnSalvarClick();
}

// The two checklists keep the base deletion. For the others the steps run in order: a current row,
// the user's right, the question, then the search for service orders that use the row. Each of
// them can end the method before excluiRegistro is reached.
void TfrmCad_Oficina::btnExcluirClick()
{
    if (!m_regras.exclusaoPropria) {
        TfrmCad_Auxiliar::btnExcluirClick();
        return;
    }
    if (!query().isActive() || query().isEmpty())
        return;
    if (!direito(QStringLiteral("exclui"))) {
        dialogs().showMessage(QStringLiteral("Acesso negado para seu usuário!"));
        return;
    }
    // The same pair builds the buttons and judges the answer: with perguntaOkCancelar only Ok
    // deletes, otherwise only Yes, and every other answer counts as no.
    const DialogButton sim = m_regras.perguntaOkCancelar ? DialogButton::Ok : DialogButton::Yes;
    const DialogButton nao = m_regras.perguntaOkCancelar ? DialogButton::Cancel : DialogButton::No;
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar?"), MessageIcon::Question,
                      DialogButtons(sim) | nao)
        != sim)
        return;
    // Field 0 is taken as the key, so the key must stay the first column of the register's query.
    if (usadoPorOs(context().dmgeral.UniConnection1, static_cast<UsadoPelaOs>(m_regras.usadoPelaOs),
                   query().field(0).value())) {
        dialogs().showMessage(s(m_regras.msgEmUso));
        return;
    }
    (void)excluiRegistro(query());
}

// An enabled name editor is taken to mean that a record is being edited. The box is then cleared
// and the query left alone, since abreChecklist would close it in the middle of the edit.
void TfrmCad_Oficina::mostraInativosClick()
{
    if (QWidget* nome = editor(s(m_regras.campoNome)); nome && nome->isEnabled()) {
        chk1->setChecked(false);
        return;
    }
    abreChecklist(chk1->isChecked());
}

// Shows one group at a time. For servicos_checklist, false gives "where coalesce(ativo, '') <>
// 'NAO'" and true gives "where ativo = 'NAO'". Without the coalesce a null ativo would be in
// neither list, because comparing null with 'NAO' is not true in SQL. The table name goes into the
// text because a parameter cannot stand for an identifier; it comes from the descriptor.
void TfrmCad_Oficina::abreChecklist(bool inativos)
{
    query().close();
    query().setSql(QStringLiteral("select * from %1 where %2 order by nome")
                       .arg(s(descritor().tabela),
                            inativos ? QStringLiteral("ativo = 'NAO'") : s(kChecklistAtivos)));
    query().open();
    aplicaFormatos();
    query().first();
}

// The class name must match exactly, case included. Moving context inside the loop is fine because
// that branch returns at once. The caller owns the window, so when a parent is given too, the
// unique_ptr must delete or release it before the parent is destroyed, or it is deleted twice.
std::unique_ptr<TfrmCad_Oficina> criaCadastroOficina(const QString& classe, shell::ui::CadastroContext context,
                                                     QWidget* parent)
{
    for (const Cadastro& c : kCadastros) {
        if (classe == QLatin1String(c.descritor.classe))
            return std::make_unique<TfrmCad_Oficina>(c.descritor, c.regras, std::move(context), parent);
    }
    throw std::invalid_argument("cadastro da oficina desconhecido: " + classe.toStdString());
}

std::span<const char* const> classesCadastrosOficina()
{
    return kClasses;
}

} // namespace kiv::services::ui
