/*
 * Starts an incoming invoice in one of three ways and leaves the result in the dialog's
 * properties. Ok is the centre: it checks the input for the chosen way, clears the former result
 * and then fills a map for a typed invoice, imports a local file, or downloads the XML by its key
 * and imports that. Both XML ways meet in importa, which keeps the new id in m_idNfEntrada before
 * further columns are written under it. Choosing a local file in the search window runs Ok at
 * once.
 */
#include "purchasing/custos/ui/TfrmNF_Entrada_Novo.h"

#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "platform/db/Connection.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TypedWindow.h"
#include "platform/ui/UnhandledError.h"
#include "purchasing/custos/NovaNfEntrada.h"
#include "purchasing/custos/ui/TfrmNf_Entrada_Localiza.h"
#include "platform/text/Digits.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace kiv::purchasing::custos::ui {

using platform::ui::guarded;

namespace {

const char* kPortal = "https://www.nfe.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=resumo";

} // namespace

// Builds the groups and connects them. No radio button is selected here; onShow does that, and the
// signals it sets off need the connections made below.
TfrmNF_Entrada_Novo::TfrmNF_Entrada_Novo(ServicosCustos servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmNF_Entrada_Novo"));
    setWindowTitle(QStringLiteral("Novo"));
    auto* layout = new QVBoxLayout(this);

    grpModelo = new QGroupBox(QStringLiteral("Modelo"), this);
    grpModelo->setObjectName(QStringLiteral("grpModelo"));
    auto* lm = new QHBoxLayout(grpModelo);
    rbXml_Local = new QRadioButton(QStringLiteral("XML Local"), grpModelo);
    rbXml_Local->setObjectName(QStringLiteral("rbXml_Local"));
    rbXml_Sefaz = new QRadioButton(QStringLiteral("XML Sefaz"), grpModelo);
    rbXml_Sefaz->setObjectName(QStringLiteral("rbXml_Sefaz"));
    rbManual = new QRadioButton(QStringLiteral("Manual"), grpModelo);
    rbManual->setObjectName(QStringLiteral("rbManual"));
    lm->addWidget(rbXml_Local);
    lm->addWidget(rbXml_Sefaz);
    lm->addWidget(rbManual);
    layout->addWidget(grpModelo);

    grpCaminho = new QGroupBox(QStringLiteral("Caminho do XML Local"), this);
    grpCaminho->setObjectName(QStringLiteral("grpCaminho"));
    auto* lc = new QHBoxLayout(grpCaminho);
    edtCaminho = new QLineEdit(grpCaminho);
    edtCaminho->setObjectName(QStringLiteral("edtCaminho"));
    btnLocaliza = new QPushButton(QStringLiteral("..."), grpCaminho);
    btnLocaliza->setObjectName(QStringLiteral("btnLocaliza"));
    lc->addWidget(edtCaminho);
    lc->addWidget(btnLocaliza);
    layout->addWidget(grpCaminho);

    grpChave = new QGroupBox(QStringLiteral("Chave XML Sefaz"), this);
    grpChave->setObjectName(QStringLiteral("grpChave"));
    auto* lk = new QHBoxLayout(grpChave);
    edtChave = new QLineEdit(grpChave);
    edtChave->setObjectName(QStringLiteral("edtChave"));
    // An NF-e access key has 44 digits, so the field takes no more characters than that.
    edtChave->setMaxLength(44);
    btnConsultaPortal = new QPushButton(QStringLiteral("Consultar"), grpChave);
    btnConsultaPortal->setObjectName(QStringLiteral("btnConsultaPortal"));
    lk->addWidget(edtChave);
    lk->addWidget(btnConsultaPortal);
    layout->addWidget(grpChave);

    auto* ld = new QHBoxLayout;
    ld->addWidget(new QLabel(QStringLiteral("Aplica difal"), this));
    cbbDifal = new QComboBox(this);
    cbbDifal->setObjectName(QStringLiteral("cbbDifal"));
    // The selected text, not its position, is what importa passes to the import, so these labels
    // are also values.
    cbbDifal->addItems({QStringLiteral("Nenhum"), QStringLiteral("4%"), QStringLiteral("12%")});
    ld->addWidget(cbbDifal);
    ld->addStretch();
    layout->addLayout(ld);

    // Orders are not linked here yet: the group is shown disabled and its values are not used.
    grpVinculada = new QGroupBox(QStringLiteral("Vinculada"), this);
    grpVinculada->setObjectName(QStringLiteral("grpVinculada"));
    auto* lv = new QGridLayout(grpVinculada);
    rbOrdem_Compra = new QRadioButton(QStringLiteral("O. Compra"), grpVinculada);
    rbOrdem_Compra->setObjectName(QStringLiteral("rbOrdem_Compra"));
    rbOrdem_Garantia = new QRadioButton(QStringLiteral("O.Garantia"), grpVinculada);
    rbOrdem_Garantia->setObjectName(QStringLiteral("rbOrdem_Garantia"));
    rbNao = new QRadioButton(QStringLiteral("Não"), grpVinculada);
    rbNao->setObjectName(QStringLiteral("rbNao"));
    edtOrdem_Compra = new QLineEdit(grpVinculada);
    edtOrdem_Compra->setObjectName(QStringLiteral("edtOrdem_Compra"));
    btnOrdem_Compra = new QPushButton(QStringLiteral("..."), grpVinculada);
    btnOrdem_Compra->setObjectName(QStringLiteral("btnOrdem_Compra"));
    edtOrdem_Garantia = new QLineEdit(grpVinculada);
    edtOrdem_Garantia->setObjectName(QStringLiteral("edtOrdem_Garantia"));
    btnOrdem_Garantia = new QPushButton(QStringLiteral("..."), grpVinculada);
    btnOrdem_Garantia->setObjectName(QStringLiteral("btnOrdem_Garantia"));
    lv->addWidget(rbOrdem_Compra, 0, 0);
    lv->addWidget(rbOrdem_Garantia, 0, 1);
    lv->addWidget(rbNao, 0, 2);
    lv->addWidget(new QLabel(QStringLiteral("N° da Ordem"), grpVinculada), 1, 0);
    lv->addWidget(edtOrdem_Compra, 1, 1);
    lv->addWidget(btnOrdem_Compra, 1, 2);
    lv->addWidget(edtOrdem_Garantia, 2, 1);
    lv->addWidget(btnOrdem_Garantia, 2, 2);
    grpVinculada->setEnabled(false);
    layout->addWidget(grpVinculada);

    auto* botoes = new QHBoxLayout;
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    setDefaultButton(btnOk);
    setCancelButton(btnCancelar);

    // A change of choice sends toggled twice, from the button switched off and from the one
    // switched on. The handler reads the buttons' state instead of the signal's argument, so
    // running twice does no harm.
    for (QRadioButton* r : {rbXml_Local, rbXml_Sefaz, rbManual})
        connect(r, &QRadioButton::toggled, this, [this] { mostraGrupos(); });
    // Shows the number field of the chosen kind of order and empties the other, so two numbers
    // cannot remain side by side. With rbNao chosen both are hidden and neither is emptied.
    const auto vinculo = [this] {
        edtOrdem_Compra->setVisible(rbOrdem_Compra->isChecked());
        btnOrdem_Compra->setVisible(rbOrdem_Compra->isChecked());
        edtOrdem_Garantia->setVisible(rbOrdem_Garantia->isChecked());
        btnOrdem_Garantia->setVisible(rbOrdem_Garantia->isChecked());
        if (rbOrdem_Compra->isChecked())
            edtOrdem_Garantia->clear();
        if (rbOrdem_Garantia->isChecked())
            edtOrdem_Compra->clear();
    };
    for (QRadioButton* r : {rbOrdem_Compra, rbOrdem_Garantia, rbNao})
        connect(r, &QRadioButton::toggled, this, vinculo);
    connect(btnOk, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnOkClick(); }); });
    connect(btnLocaliza, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnLocalizaClick(); }); });
    connect(btnConsultaPortal, &QPushButton::clicked, this, [this] { btnConsultaPortalClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Puts the dialog back to its starting state at each showing: download by key, no linked order and
// empty fields. The order of the last steps matters, as the radio buttons change what is visible.
void TfrmNF_Entrada_Novo::onShow()
{
    rbXml_Sefaz->setChecked(true);
    rbNao->setChecked(true);
    cbbDifal->setCurrentIndex(0);
    edtCaminho->clear();
    edtChave->clear();
    edtOrdem_Compra->clear();
    edtOrdem_Garantia->clear();
    // Called directly because toggled is not sent when rbXml_Sefaz was already checked, and the
    // groups must match the choice in that case too.
    mostraGrupos();
    // Checking rbNao hides both order fields through its handler. The purchase order row is shown
    // again here, so these lines must stay after that.
    edtOrdem_Compra->setVisible(true);
    btnOrdem_Compra->setVisible(true);
}

// Shows the group that belongs to the chosen way. For a typed invoice both are hidden, since it
// needs neither a path nor a key.
void TfrmNF_Entrada_Novo::mostraGrupos()
{
    grpCaminho->setVisible(rbXml_Local->isChecked());
    grpChave->setVisible(rbXml_Sefaz->isChecked());
}

void TfrmNF_Entrada_Novo::btnConsultaPortalClick()
{
    // A browser that does not open is no reason to stop.
    (void)QDesktopServices::openUrl(QUrl(QString::fromLatin1(kPortal)));
}

// Lets the user pick an XML in the search window and imports it straight away, as if Ok had been
// pressed after typing the path. A window that is not available, or is closed without accepting,
// changes nothing.
void TfrmNF_Entrada_Novo::btnLocalizaClick()
{
    auto* w = platform::ui::windowAs<TfrmNf_Entrada_Localiza>(m_s.janela ? m_s.janela(QStringLiteral("TfrmNf_Entrada_Localiza")) : nullptr);
    if (!w || w->exec() != QDialog::Accepted)
        return;
    QString pasta = w->edtCaminho->text();
    // Adds a separator where the folder lacks one: "C:/xml" and "a.xml" give "C:/xml/a.xml", while
    // a folder ending in either slash stays as it is. An empty folder gets none, since "/a.xml"
    // would point to the root.
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('/');
    edtCaminho->setText(pasta + w->xmlEscolhido());
    btnOkClick();
}

// Writes to the invoice whose id is in m_idNfEntrada, so that has to be set before the call.
void TfrmNF_Entrada_Novo::gravaValores(const QList<std::pair<QString, QVariant>>& valores)
{
    gravaValoresNfEntrada(*m_s.conn, m_idNfEntrada, valores);
}

// Imports one XML file and completes the new invoice's row. Returns false when no invoice came out
// of it, and the callers then leave the dialog open. The column values are written after the id is
// known, as gravaValores addresses the row by it.
bool TfrmNF_Entrada_Novo::importa(const QString& caminho, const QString& origem)
{
    const ServicosCustos::NfImportada nf =
        m_s.importaXml ? m_s.importaXml(caminho, origem, cbbDifal->currentText()) : ServicosCustos::NfImportada {};
    m_idNfEntrada = nf.id;
    // Zero or less means that nothing was imported. Leaving here keeps the property at the 0 set
    // by btnOkClick and writes no columns.
    if (m_idNfEntrada <= 0)
        return false;
    setProperty("id_nf_entrada", m_idNfEntrada);
    // The text the import checked: the file is not read again, it could have changed since.
    const QString hora = m_s.conn->selectValue(QStringLiteral("select current_time::time(0)::text")).toString();
    gravaValores(valoresImportado(QTime::fromString(hora, Qt::ISODate), nf.xml));
    return true;
}

// Runs the chosen way from input to result. The dialog closes when there is something for the
// opener to take; otherwise it stays with its fields, ready for another try.
void TfrmNF_Entrada_Novo::btnOkClick()
{
    auto& dialogs = *m_s.dialogs;
    // The empty-input checks come before the busy state and before the old result is cleared, so a
    // forgotten key or path has no other effect.
    if (rbXml_Sefaz->isChecked() && edtChave->text().trimmed().isEmpty()) {
        dialogs.alert(QStringLiteral("Alerta"), kDigiteChave);
        return;
    }
    if (rbXml_Local->isChecked() && edtCaminho->text().trimmed().isEmpty()) {
        dialogs.alert(QStringLiteral("Alerta"), kEscolhaXml);
        return;
    }
    // Reports busy for as long as it lives. The destructor ends that state on each return below
    // and also when an exception leaves the method, so new exits need no extra call. It holds a
    // reference to m_s, which outlives it.
    struct Ocupado {
        const ServicosCustos& s;
        explicit Ocupado(const ServicosCustos& servicos) : s(servicos) { if (s.ocupado) s.ocupado(true); }
        ~Ocupado() { if (s.ocupado) s.ocupado(false); }
    } ocupado(m_s);

    // Clears the result of an earlier Ok, so that after a failed attempt the opener cannot mistake
    // the former invoice for a new one.
    m_idNfEntrada = 0;
    setProperty("id_nf_entrada", 0);
    setProperty("nf_entrada", QVariant());
    if (rbManual->isChecked()) {
        // Nothing is written: the opener starts the record and it is stored only by its save.
        QVariantMap nf;
        for (const auto& [coluna, valor] : valoresManual(QDate::currentDate()))
            nf.insert(coluna, valor);
        // m_idNfEntrada is still 0 here, which together with this map marks the invoice as a typed
        // one.
        setProperty("nf_entrada", nf);
        accept();
        return;
    }
    if (rbXml_Local->isChecked()) {
        // When the import yields no invoice the path stays in the field, and the user can choose
        // another file or another way.
        if (importa(edtCaminho->text().trimmed(), QStringLiteral("XML")))
            accept();
        return;
    }
    const PedidoSefaz pedido {
        .chave = edtChave->text().trimmed(),
        .cnpjEmpresa = platform::digitsOf(m_s.conn->selectValue(QStringLiteral("select cnpj from empresa limit 1")).toString()),
        .pastaDownload = m_s.pastaDownloadNfe ? m_s.pastaDownloadNfe() : QString(),
        .agora = QDateTime::currentDateTime(),
    };
    // The callback looks up a key among the invoices of this database, which lets the download
    // step ask about an invoice without knowing the connection.
    const ResultadoSefaz r =
        baixaXmlSefaz(m_s.nfe(), pedido, [this](const QString& chave) { return nfEntradaComChave(*m_s.conn, chave); });
    // The messages are shown in the order given and before the result is looked at, so they appear
    // after a success as well as after a failure.
    for (const auto& m : r.mensagens) {
        if (m.alerta)
            dialogs.alert(QStringLiteral("Alerta"), m.texto);
        else
            dialogs.showMessage(m.texto);
    }
    // The import is tried only after a successful download, on the file that the download names.
    // From here on it is the same path as for a local XML, with the same origin text.
    if (r.ok && importa(r.arquivo, QStringLiteral("XML")))
        accept();
}

} // namespace kiv::purchasing::custos::ui
