/*
 * Builds a service-order report window from the definition chosen by its type, then runs the
 * report from it. The constructor creates just the controls that the definition or the type calls
 * for and leaves the other pointers null, so the later methods test a pointer before using an
 * optional control. aoMostrar() sets the starting values and loads the look-ups, filtro() turns
 * the controls into a FiltroOs, and executa() passes that to relatorioOs() and shows a warning, a
 * failure message or the preview. The fields named for customer and seller hold service and
 * technician in the Tecnicos report, and the three methods must agree on that.
 */
#include "reports/ui/TfrmRel_OS.h"

#include "platform/report/Report.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "registers/consultas/ui/EscolhasCadastros.h"
#include "services/ui/EscolhasOficina.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/TfrmLoading.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <memory>
#include <optional>

namespace kiv::reports::ui {

using platform::report::Report;

namespace {
// The order matters: filtro() reads index 0 as yes, and aoMostrar() picks index 1 to start with
// no.
const QStringList kSimNao {QStringLiteral("SIM"), QStringLiteral("NÃO")};
}

// The base is initialised before the members, so it gets a copy of pastaPrograma and the move into
// m_pastaOs comes last; moving it in the base call would leave m_pastaOs empty. A definition
// without aguarde turns loading into null for both, and a null m_aguarde makes executa() run with
// no busy window.
TfrmRel_OS::TfrmRel_OS(RelatorioOs tipo, shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                       QWidget* parent)
    : JanelaRelatorio(std::move(ctx), pastaPrograma, definicaoOs(tipo).aguarde ? loading : nullptr,
                      QLatin1String(definicaoOs(tipo).objeto), definicaoOs(tipo).legenda, QStringLiteral("O0200"), parent),
      m_def(definicaoOs(tipo)), m_pastaOs(std::move(pastaPrograma)), m_aguarde(m_def.aguarde ? loading : nullptr)
{
    // The run is this window's own: it shows the window's failure message and the missing-choice messages.
    disconnect(btnVisualizar, &QPushButton::clicked, this, nullptr);
    // Must follow the disconnect, which drops every connection of this signal that has this window
    // as receiver and would take this one too. guarded() receives what executa() rethrows.
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { executa(); }); });

    dtp1 = data("dtp1");
    dtp2 = data("dtp2");
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(dtp1);
    periodo->addWidget(new QLabel(QStringLiteral("até"), this));
    periodo->addWidget(dtp2);
    m_form->addRow(QStringLiteral("Periodo de Apuração"), periodo);
    // The services summary has no date check.
    if (tipo != RelatorioOs::ResumoServicos) {
        confereAoSair(dtp1, QStringLiteral("Data Inicial"));
        confereAoSair(dtp2, QStringLiteral("Data Final"));
    }
    if (m_def.escolheData) {
        rb1 = new QRadioButton(QStringLiteral("Abertura OS"), this);
        rb1->setObjectName(QStringLiteral("rb1"));
        rb2 = new QRadioButton(QStringLiteral("Fechamento OS"), this);
        rb2->setObjectName(QStringLiteral("rb2"));
        auto* datas = new QHBoxLayout;
        datas->addWidget(rb1);
        datas->addWidget(rb2);
        m_form->addRow(QString(), datas);
        // Radio buttons with the same parent exclude each other, so one click makes both emit
        // toggled. Reacting just to the one switched on rebuilds the status list once per change.
        connect(rb1, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                refazStatus();
        });
        connect(rb2, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                refazStatus();
        });
    }
    // A definition with an empty status list gets no cbb4; refazStatus(), aoMostrar() and filtro()
    // all allow for that.
    if (!statusOs(m_def, false).isEmpty()) {
        cbb4 = lista("cbb4", statusOs(m_def, false));
        m_form->addRow(QStringLiteral("Status da OS"), cbb4);
    }
    if (!m_def.layouts.isEmpty()) {
        cbb1 = lista("cbb1", m_def.layouts);
        m_form->addRow(QStringLiteral("Tipo do Layout"), cbb1);
    }
    const auto t = m_def.tipo;
    // This report puts services in the customer combo and technicians in the seller combo.
    // aoMostrar() loads them with matching queries and filtro() reads them into servicoDescricao
    // and tecnico, so a change here has to be made in all three places.
    if (t == RelatorioOs::Tecnicos) {
        dblkcbbCODIGO_CLIENTE = consulta("dblkcbbCODIGO_CLIENTE");
        btnServicos = busca("btnServicos");
        auto* l1 = new QHBoxLayout;
        l1->addWidget(dblkcbbCODIGO_CLIENTE);
        l1->addWidget(btnServicos);
        m_form->addRow(QStringLiteral("Serviço"), l1);
        dblkcbbCODIGO_VENDEDOR = consulta("dblkcbbCODIGO_VENDEDOR");
        btnTecnicos = busca("btnTecnicos");
        auto* l2 = new QHBoxLayout;
        l2->addWidget(dblkcbbCODIGO_VENDEDOR);
        l2->addWidget(btnTecnicos);
        m_form->addRow(QStringLiteral("Técnico"), l2);
        connect(btnServicos, &QPushButton::clicked, this, [this] {
            platform::ui::guarded(this, [this] { escolhe(dblkcbbCODIGO_CLIENTE, services::ui::escolheServico(janela(QStringLiteral("TfrmConsulta_Servicos")))); });
        });
        connect(btnTecnicos, &QPushButton::clicked, this, [this] {
            platform::ui::guarded(this, [this] { escolhe(dblkcbbCODIGO_VENDEDOR, services::ui::escolheTecnico(janela(QStringLiteral("TfrmConsulta_tecnicos")))); });
        });
    }
    if (m_def.cliente) {
        dblkcbbCODIGO_CLIENTE = consulta("dblkcbbCODIGO_CLIENTE");
        btnClientes = busca("btnClientes");
        auto* l = new QHBoxLayout;
        l->addWidget(dblkcbbCODIGO_CLIENTE);
        l->addWidget(btnClientes);
        m_form->addRow(QStringLiteral("Cliente"), l);
        connect(btnClientes, &QPushButton::clicked, this, [this] {
            platform::ui::guarded(this, [this] {
                // The look-up is asked for its current customer before it is opened, and nothing
                // opens when it gives none. The dialog's result is ignored: the row that is
                // current once it closes is the choice, and a null id leaves the combo as it was.
                QDialog* w = janela(QStringLiteral("TfrmConsulta_Clientes"));
                if (!registers::consultas::ui::clienteAtual(w))
                    return;
                (void)shell::ui::mostraModal(*w);
                const auto id = registers::consultas::ui::clienteAtual(w);
                escolhe(dblkcbbCODIGO_CLIENTE, id && !id->isNull() ? std::optional<int>(id->toInt()) : std::nullopt);
            });
        });
    }
    if (m_def.vendedor) {
        dblkcbbCODIGO_VENDEDOR = consulta("dblkcbbCODIGO_VENDEDOR");
        btnVendedores = busca("btnVendedores");
        auto* l = new QHBoxLayout;
        l->addWidget(dblkcbbCODIGO_VENDEDOR);
        l->addWidget(btnVendedores);
        m_form->addRow(QStringLiteral("Consultor"), l);
        connect(btnVendedores, &QPushButton::clicked, this, [this] {
            platform::ui::guarded(this, [this] {
                // Same steps as the customer look-up: ask first, open, then take the row that is
                // current after closing.
                QDialog* w = janela(QStringLiteral("TfrmConsulta_Vendedores"));
                if (!registers::consultas::ui::vendedorAtual(w))
                    return;
                (void)shell::ui::mostraModal(*w);
                const auto codigo = registers::consultas::ui::vendedorAtual(w);
                escolhe(dblkcbbCODIGO_VENDEDOR, codigo && !codigo->isNull() ? std::optional<int>(codigo->toInt()) : std::nullopt);
            });
        });
    }
    if (t == RelatorioOs::Placas) {
        dblkcbbPlaca = consulta("dblkcbbPlaca");
        btnPlaca = busca("btnPlaca");
        auto* l = new QHBoxLayout;
        l->addWidget(dblkcbbPlaca);
        l->addWidget(btnPlaca);
        m_form->addRow(QStringLiteral("Placa"), l);
        connect(btnPlaca, &QPushButton::clicked, this, [this] {
            platform::ui::guarded(this, [this] {
                // The vehicle is matched by its id, not by the plate text, because the query in
                // aoMostrar() selects id_veiculo as the key beside the plate.
                const auto v = services::ui::escolheVeiculo(janela(QStringLiteral("TfrmConsulta_veiculos")), 0, 0);
                escolhe(dblkcbbPlaca, v ? std::optional<int>(v->idVeiculo) : std::nullopt);
            });
        });
    }
    if (t == RelatorioOs::ResumoServicos) {
        // The summary has its own service combo, and filtro() passes its key on, whereas the
        // Tecnicos report passes the service's description.
        dblkcbbSERVICO = consulta("dblkcbbSERVICO");
        btnServicos = busca("btnServicos");
        auto* l = new QHBoxLayout;
        l->addWidget(dblkcbbSERVICO);
        l->addWidget(btnServicos);
        m_form->addRow(QStringLiteral("Serviço"), l);
        connect(btnServicos, &QPushButton::clicked, this, [this] {
            platform::ui::guarded(this, [this] { escolhe(dblkcbbSERVICO, services::ui::escolheServico(janela(QStringLiteral("TfrmConsulta_Servicos")))); });
        });
    }
    if (t == RelatorioOs::ServicosGrupo) {
        dblkcbb1 = consulta("dblkcbb1");
        m_form->addRow(QStringLiteral("Grupo de Serviço"), dblkcbb1);
    }
    if (m_def.eventos) {
        cbb3 = lista("cbb3", kSimNao);
        m_form->addRow(t == RelatorioOs::Fechadas ? QStringLiteral("Imprime Evento") : QStringLiteral("Imp. Eventos"), cbb3);
    }
    if (m_def.consumo) {
        cbbMateriais_Consumo = lista("cbbMateriais_Consumo", kSimNao);
        m_form->addRow(QStringLiteral("Materiais de Consumo"), cbbMateriais_Consumo);
    }
    if (t == RelatorioOs::Rentabilidade) {
        edt1 = new QLineEdit(this);
        edt1->setObjectName(QStringLiteral("edt1"));
        m_form->addRow(QStringLiteral("Margem (%)"), edt1);
    }
}

// Makes a look-up button without wiring it; the caller connects the click. Without focus it stays
// out of the tab order, and clicking it leaves the focus in the field being filled.
QPushButton* TfrmRel_OS::busca(const char* nome)
{
    auto* b = new QPushButton(QStringLiteral("..."), this);
    b->setObjectName(QLatin1String(nome));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Selects the row with this key. No key, or a key that isn't in the list, keeps the current
// selection; the second case can arise because the lists are loaded with active records alone, so
// an inactive one picked in a look-up isn't found.
void TfrmRel_OS::escolhe(QComboBox* combo, const std::optional<int>& chave)
{
    if (!chave)
        return;
    const int i = combo->findData(*chave);
    if (i >= 0)
        combo->setCurrentIndex(i);
}

// Refills the status list for the date in use: closing when rb2 is checked, opening otherwise. The
// previous status is dropped and the first one selected, as the two lists need not share entries.
void TfrmRel_OS::refazStatus()
{
    if (!cbb4)
        return;
    cbb4->clear();
    cbb4->addItems(statusOs(m_def, rb2 && rb2->isChecked()));
    cbb4->setCurrentIndex(0);
}

// Restores the starting filters and reloads the look-ups. The period runs from the first of the
// current month to today, so on 17 May it is 1 May to 17 May.
void TfrmRel_OS::aoMostrar()
{
    const QDate hoje = QDate::currentDate();
    dtp1->setDate(QDate(hoje.year(), hoje.month(), 1));
    dtp2->setDate(hoje);
    if (rb1) {
        rb1->setChecked(true);
        // setChecked() emits nothing when rb1 is already checked, so the toggled handler can't be
        // relied on here. The direct call puts the status back to its first entry in that case
        // too.
        refazStatus();
    } else if (cbb4) {
        cbb4->setCurrentIndex(0);
    }
    if (cbb1)
        cbb1->setCurrentIndex(0);
    if (cbb3)
        cbb3->setCurrentIndex(0);
    // Index 1 is NÃO, so the customer and plate reports start without consumables and the others
    // with them.
    if (cbbMateriais_Consumo)
        cbbMateriais_Consumo->setCurrentIndex(
            m_def.tipo == RelatorioOs::Clientes || m_def.tipo == RelatorioOs::Placas ? 1 : 0);
    if (edt1)
        edt1->setText(QStringLiteral("100"));
    const auto t = m_def.tipo;
    // The plate, the summary's service and the group window's look-ups keep their last value.
    const bool mantem = t == RelatorioOs::ServicosGrupo;
    if (t == RelatorioOs::Tecnicos) {
        carrega(dblkcbbCODIGO_CLIENTE, QStringLiteral("select codigo, descricao from servicos where ativo='SIM' order by descricao"));
        carrega(dblkcbbCODIGO_VENDEDOR, QStringLiteral("select codigo, nome from tecnicos where ativo='SIM' order by nome"));
        // Index -1 means nothing is chosen, which filtro() turns into an empty text.
        dblkcbbCODIGO_CLIENTE->setCurrentIndex(-1);
        dblkcbbCODIGO_VENDEDOR->setCurrentIndex(-1);
    } else {
        if (dblkcbbCODIGO_CLIENTE) {
            carrega(dblkcbbCODIGO_CLIENTE, QStringLiteral("select id_cliente, nome from clientes where ativo='SIM' order by nome"));
            if (!mantem)
                dblkcbbCODIGO_CLIENTE->setCurrentIndex(-1);
        }
        if (dblkcbbCODIGO_VENDEDOR) {
            carrega(dblkcbbCODIGO_VENDEDOR, QStringLiteral("select codigo, nome from vendedores where ativo='SIM' order by nome"));
            dblkcbbCODIGO_VENDEDOR->setCurrentIndex(-1);
        }
    }
    if (dblkcbbPlaca)
        carrega(dblkcbbPlaca, QStringLiteral("select id_veiculo, placa from veiculos where ativo='SIM' order by id_veiculo"));
    if (dblkcbbSERVICO)
        carrega(dblkcbbSERVICO, QStringLiteral("select codigo, descricao from servicos where ativo='SIM' order by descricao"));
    if (dblkcbb1)
        carrega(dblkcbb1, QStringLiteral("select id_grupos_servicos, descricao from grupos_servicos where ativo='SIM' order by descricao"));
    dtp1->setFocus();
}

// Collects the choices without checking them. A control this report doesn't have leaves its field
// at the default or gives an empty text. The trade name isn't set here; monta() and executa() add
// it.
FiltroOs TfrmRel_OS::filtro() const
{
    FiltroOs f;
    f.inicio = dtp1->date();
    f.fim = dtp2->date();
    f.fechamento = rb2 && rb2->isChecked();
    if (cbb4)
        f.status = cbb4->currentText();
    if (cbb1)
        f.layout = cbb1->currentText();
    if (cbb3)
        f.eventos = cbb3->currentIndex() == 0;
    if (cbbMateriais_Consumo)
        f.consumo = cbbMateriais_Consumo->currentIndex() == 0;
    // Takes a null combo as well as one without a selection and returns an empty text for both,
    // which is why the calls below need no test of their own.
    auto texto = [](const QComboBox* c) { return c && c->currentIndex() >= 0 ? c->currentText() : QString(); };
    if (m_def.tipo == RelatorioOs::Tecnicos) {
        f.servicoDescricao = texto(dblkcbbCODIGO_CLIENTE);
        f.tecnico = texto(dblkcbbCODIGO_VENDEDOR);
    } else {
        f.cliente = texto(dblkcbbCODIGO_CLIENTE);
        f.vendedor = texto(dblkcbbCODIGO_VENDEDOR);
    }
    f.placa = texto(dblkcbbPlaca);
    if (dblkcbbSERVICO)
        f.servico = chave(dblkcbbSERVICO);
    f.grupo = texto(dblkcbb1);
    if (edt1)
        f.margem = edt1->text();
    return f;
}

// Returns the report part of the result alone. executa() makes its own call to relatorioOs()
// because it needs the warning as well.
Relatorio TfrmRel_OS::monta()
{
    FiltroOs f = filtro();
    f.fantasia = fantasia();
    return relatorioOs(m_ctx.dmgeral.UniConnection1, m_def.tipo, f).relatorio;
}

void TfrmRel_OS::executa()
{
    // The busy window goes on every path, failures included.
    std::unique_ptr<shell::ui::LoadingScope> aguarde;
    if (m_aguarde)
        aguarde = std::make_unique<shell::ui::LoadingScope>(*m_aguarde);
    // The rows stay with the report until the preview closes.
    ResultadoOs r;
    // Declared outside the try so that it outlives it, and after the rows so that it is destroyed
    // before them.
    std::optional<Report> report;
    try {
        FiltroOs f = filtro();
        f.fantasia = fantasia();
        r = relatorioOs(m_ctx.dmgeral.UniConnection1, m_def.tipo, f);
        if (!r.aviso.isEmpty()) {
            // The busy window is closed before the message opens, so the two are never up
            // together.
            aguarde.reset();
            m_ctx.dialogs.showMessage(r.aviso);
            return;
        }
        report.emplace(montaRelatorio(r.relatorio, m_pastaOs));
        // Preparing inside the try means that a failure while the report is laid out gets the same
        // message as a failed query. The preview itself is outside, so its errors go to guarded().
        report->prepare();
    } catch (const std::exception&) {
        // Closed before either way out. A definition without a failure text lets the exception go
        // on to the caller; one with a text shows it and ends the run normally.
        aguarde.reset();
        if (m_def.falha.isEmpty())
            throw;
        m_ctx.dialogs.showMessage(m_def.falha);
        return;
    }
    aguarde.reset();
    // When mostra is set it receives the prepared report in place of the preview dialog. The
    // report is local to this call, so the callback must not keep the reference.
    if (mostra) {
        mostra(*report);
        return;
    }
    platform::report::ReportPreview preview(*report, this);
    preview.exec();
}

} // namespace kiv::reports::ui
