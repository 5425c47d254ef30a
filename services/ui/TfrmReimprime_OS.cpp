/*
 * Asks for the print options of one service order and prints it through os::ImpressaoOS. abre()
 * stores the order and whether it is being edited, then FormShow() resets most options. Confirma
 * gathers the choices, checks that a template can be found, builds the report and hands it to
 * mostraRelatorio or, when that is empty, to the preview. A ReportError on the way becomes an
 * alert, and the window stays open until Cancela.
 */
#include "services/ui/TfrmReimprime_OS.h"

#include "platform/report/ReportError.h"
#include "platform/report/TemplateLocator.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/DialogService.h"
#include "services/os/ImpressaoOS.h"
#include "services/ui/FichaOficina.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>

namespace kiv::services::ui {

namespace {

QComboBox* lista(QWidget* pai, const char* nome, const QStringList& itens)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(itens);
    return c;
}

} // namespace

// exec() returns only when the preview is closed, so the caller's report has to live just for the
// length of this call.
void mostraPrevia(platform::report::Report& r, QWidget* pai)
{
    platform::report::ReportPreview previa(r, pai);
    previa.exec();
}

TfrmReimprime_OS::TfrmReimprime_OS(ContextoOS contexto, QWidget* parent)
    : platform::ui::BaseWindow(parent), m_contexto(std::move(contexto))
{
    setObjectName(QStringLiteral("frmReimprime_OS"));
    setWindowTitle(QStringLiteral("Imprimir OS"));
    buildUi();
}

void TfrmReimprime_OS::buildUi()
{
    // The item texts are data as well as labels: btn2Click passes them on unchanged and FormShow
    // selects by them, so a reworded item must be changed there too.
    const QStringList simNao {QStringLiteral("SIM"), QStringLiteral("NÃO")};
    cbb1 = lista(this, "cbb1", {QStringLiteral("NORMAL"), QStringLiteral("INTERNA")});
    cbb2 = lista(this, "cbb2", simNao);
    cbb3 = lista(this, "cbb3", simNao);
    cbbMostraDesconto = lista(this, "cbbMostraDesconto", simNao);
    // A combo box starts on its first item, so the checklist begins at NÃO and then keeps the
    // user's last choice.
    cbbMostrarChecklist = lista(this, "cbbMostrarChecklist",
                                {QStringLiteral("NÃO"), QStringLiteral("ENTRADA"), QStringLiteral("SERVIÇO"), QStringLiteral("AMBOS")});
    cbbMostraOBS = lista(this, "cbbMostraOBS", simNao);
    cbbMostraLaudo = lista(this, "cbbMostraLaudo", simNao);
    btn2 = new QPushButton(QStringLiteral("Confirma"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn2->setDefault(true);
    btn1 = new QPushButton(QStringLiteral("Cancela"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    setDefaultButton(btn2);
    setCancelButton(btn1);
    auto* g = new QGridLayout(this);
    poe(g, 0, 0, QStringLiteral("Tipo de OS"), cbb1);
    poe(g, 0, 1, QStringLiteral("Mostra Eventos"), cbb2);
    poe(g, 0, 2, QStringLiteral("Mat Consumo"), cbb3);
    poe(g, 1, 0, QStringLiteral("Mostra Desc."), cbbMostraDesconto);
    poe(g, 1, 1, QStringLiteral("Checklist"), cbbMostrarChecklist);
    poe(g, 1, 2, QStringLiteral("Mostra OBS"), cbbMostraOBS);
    poe(g, 2, 0, QStringLiteral("Mostra Laudo"), cbbMostraLaudo);
    g->addWidget(btn2, 6, 1);
    g->addWidget(btn1, 6, 2);
    aoClicar(this, btn2, &TfrmReimprime_OS::btn2Click);
    aoClicar(this, btn1, &TfrmReimprime_OS::btn1Click);
}

// Must run before Confirma, since m_idOs is 0 until then. It sets the state and the options but
// does not itself show the window.
void TfrmReimprime_OS::abre(int idOs, bool editando)
{
    m_idOs = idOs;
    m_editando = editando;
    FormShow();
}

// setCurrentText on these non-editable boxes changes nothing when the text is not among the items,
// so each text must match one given in buildUi.
void TfrmReimprime_OS::FormShow()
{
    // Every showing starts from the usual options; the checklist choice stays.
    cbb1->setCurrentText(QStringLiteral("NORMAL"));
    cbb2->setCurrentText(QStringLiteral("SIM"));
    cbb3->setCurrentText(QStringLiteral("SIM"));
    cbbMostraDesconto->setCurrentText(QStringLiteral("NÃO"));
    cbbMostraOBS->setCurrentText(QStringLiteral("NÃO"));
    cbbMostraLaudo->setCurrentText(QStringLiteral("NÃO"));
}

void TfrmReimprime_OS::btn2Click()
{
    os::OpcoesImpressao o;
    o.tipo = cbb1->currentText();
    o.eventos = cbb2->currentText();
    o.materiais = cbb3->currentText();
    o.desconto = cbbMostraDesconto->currentText();
    o.checklist = cbbMostrarChecklist->currentText();
    o.obs = cbbMostraOBS->currentText();
    o.laudo = cbbMostraLaudo->currentText();
    // The chosen path is dropped because the call matters only for its exception. It comes before
    // the editing test, so a missing template is reported even when nothing would be printed.
    try {
        // The template is read at each print, so a changed one is used at once; a missing one stops here.
        const QString nome = o.tipo == QLatin1String("INTERNA") ? QStringLiteral("os_interna.fr3") : QStringLiteral("os.fr3");
        (void)platform::report::TemplateLocator(m_contexto.pastaPrograma)
            .choose(QStringLiteral("relatorios/personalizados/") + nome, QStringLiteral("relatorios/os/") + nome);
        if (m_editando)
            return;
        const os::ImpressaoOS dados(m_contexto.cadastro.dmgeral.UniConnection1, m_idOs, o);
        // The report's date comes from the context's clock when one is set, otherwise from the
        // system clock.
        auto r = dados.monta(m_contexto.pastaPrograma, logoEmpresa(m_contexto),
                             (m_contexto.agora ? m_contexto.agora() : QDateTime::currentDateTime()).date());
        if (mostraRelatorio)
            mostraRelatorio(r);
        else
            mostraPrevia(r, this);
    } catch (const platform::report::ReportError& e) {
        // Only ReportError is turned into a message; other exceptions leave this handler.
        m_contexto.cadastro.dialogs.alert(QStringLiteral("Erro"), e.message());
    }
}

void TfrmReimprime_OS::btn1Click() { close(); }

} // namespace kiv::services::ui
