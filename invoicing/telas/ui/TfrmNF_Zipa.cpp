/*
 * Collects the authorised invoice XML files of a date range from the documents' folder, reports on
 * them and packs them into one ZIP. The folder is read twice: the first pass asks the authority
 * again about documents without authorisation, the second reloads the files and keeps those of the
 * right period, status and model. The kept ones feed both the report and the archive, and the
 * archive is mailed or stored where the user chose. The passes share the transmission module's
 * single document list, so each file is loaded and judged before the next one replaces it.
 */
#include "invoicing/telas/ui/TfrmNF_Zipa.h"

#include "invoicing/transmissao/ui/TDMFaturamento.h"
#include "platform/db/Connection.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateLocator.h"
#include "platform/ui/DialogService.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>

#include <zip.h>

#include <algorithm>

namespace kiv::invoicing::telas::ui {

namespace {

// The name is compared in upper case, so "123-nfe.xml" and "123-NFe.XML" both count.
// "123-nfe.xml.bak" has the marker but not the ending and is left out.
bool arquivoDeDocumento(const QString& nome)
{
    const QString n = nome.toUpper();
    return n.endsWith(QLatin1String(".XML")) && n.contains(QLatin1String("-NFE.XML"));
}

// The request and reply files the authority's consultations leave in the folder.
bool arquivoDeConsulta(const QString& nome)
{
    // These short marks can occur anywhere in a name and match in lower case only. That is too
    // loose to delete by, so the caller also requires that the file was absent before the
    // consultations.
    return nome.contains(QLatin1String("sit")) || nome.contains(QLatin1String("ped")) || nome.contains(QLatin1String("rec"));
}

} // namespace

// The list is taken by value, so sorting leaves the caller's order alone. 5, 6, 9, 12 gives 0 + 2
// + 2 = 4; a repeated number has difference 0 and adds nothing. Numbers below the lowest or above
// the highest are not counted, and an empty or one-number list gives 0.
int numerosFaltantes(QList<int> numeros)
{
    std::sort(numeros.begin(), numeros.end());
    int faltam = 0;
    for (qsizetype i = 1; i < numeros.size(); ++i)
        if (numeros[i] - numeros[i - 1] >= 2)
            faltam += numeros[i] - numeros[i - 1] - 1;
    return faltam;
}

// Adding a file only registers it: libzip reads the contents and writes the archive in zip_close.
// The listed files must therefore stay in place until this returns, and a read error may show up
// only at the close.
QString gravaZip(const QString& arquivo, const QStringList& arquivos)
{
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, erro);
        const QString texto = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        return texto;
    }
    for (const QString& f : arquivos) {
        zip_source_t* fonte = zip_source_file(z, QFile::encodeName(f).constData(), 0, -1);
        if (!fonte) {
            // The error text belongs to the archive handle, so it is copied before zip_discard
            // frees that handle.
            const QString texto = QString::fromUtf8(zip_strerror(z));
            zip_discard(z);
            return texto;
        }
        // Entries carry the bare file name, so two paths ending in the same name become one entry,
        // the later one.
        const zip_int64_t i = zip_file_add(z, QFileInfo(f).fileName().toUtf8().constData(), fonte,
                                           ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            // A successful add hands the source over to the archive; after a failed one it is
            // still ours and has to be freed here.
            zip_source_free(fonte);
            const QString texto = QString::fromUtf8(zip_strerror(z));
            zip_discard(z);
            return texto;
        }
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 0);
    }
    if (arquivos.isEmpty()) {
        // libzip writes no file for an archive without entries: an empty archive is still an archive.
        zip_discard(z);
        QFile vazio(arquivo);
        if (!vazio.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return vazio.errorString();
        // Only the first four bytes are given; the initialiser sets the other 18 to zero, and
        // sizeof makes the write cover all 22.
        static const char kFimCentral[22] = {'P', 'K', 5, 6};
        vazio.write(kFimCentral, sizeof kFimCentral);
        return {};
    }
    if (zip_close(z) != 0) {
        const QString texto = QString::fromUtf8(zip_strerror(z));
        // zip_close frees the handle only when it succeeds; after a failure it is still open and
        // must be discarded.
        zip_discard(z);
        return texto;
    }
    return {};
}

TfrmNF_Zipa::TfrmNF_Zipa(ServicosFerramentasNF s, QWidget* parent) : QDialog(parent), m_s(std::move(s))
{
    setObjectName(QStringLiteral("frmNF_Zipa"));
    setWindowTitle(QStringLiteral("Transmitir arquivos XML"));
    auto* v = new QVBoxLayout(this);
    auto* periodo = new QGroupBox(QStringLiteral("Período de Geração"), this);
    auto* gp = new QGridLayout(periodo);
    edtDataIni = new QLineEdit(periodo);
    edtDataIni->setObjectName(QStringLiteral("edtDataIni"));
    // With the mask, a box left blank still returns its slashes, so emptiness can't be tested by
    // isEmpty; the date parse in btnGerarClick rejects it instead.
    edtDataIni->setInputMask(QStringLiteral("99/99/9999;_"));
    edtDataFim = new QLineEdit(periodo);
    edtDataFim->setObjectName(QStringLiteral("edtDataFim"));
    edtDataFim->setInputMask(QStringLiteral("99/99/9999;_"));
    gp->addWidget(new QLabel(QStringLiteral("Data Inicial"), periodo), 0, 0);
    gp->addWidget(edtDataIni, 1, 0);
    gp->addWidget(new QLabel(QStringLiteral("Data Final"), periodo), 0, 1);
    gp->addWidget(edtDataFim, 1, 1);
    v->addWidget(periodo);
    auto* tipo = new QGroupBox(QStringLiteral("Tipo de Documento"), this);
    auto* ht = new QHBoxLayout(tipo);
    rbNFe = new QRadioButton(QStringLiteral("NFe"), tipo);
    rbNFe->setObjectName(QStringLiteral("rbNFe"));
    rbNFe->setChecked(true);
    rbNFCe = new QRadioButton(QStringLiteral("NFce"), tipo);
    rbNFCe->setObjectName(QStringLiteral("rbNFCe"));
    ht->addWidget(rbNFe);
    ht->addWidget(rbNFCe);
    v->addWidget(tipo);
    auto* destino = new QGroupBox(QStringLiteral("Destinatário "), this);
    auto* vd = new QVBoxLayout(destino);
    chkContador = new QCheckBox(QStringLiteral("Transmitir para o contador"), destino);
    chkContador->setObjectName(QStringLiteral("chkContador"));
    edtEmail = new QLineEdit(destino);
    edtEmail->setObjectName(QStringLiteral("edtEmail"));
    vd->addWidget(chkContador);
    vd->addWidget(edtEmail);
    v->addWidget(destino);
    lblAguarde = new QLabel(QStringLiteral("Aguarde, gerando arquivos"), this);
    lblAguarde->setObjectName(QStringLiteral("lblAguarde"));
    lblAguarde->setVisible(false);
    v->addWidget(lblAguarde);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnGerar = new QPushButton(QStringLiteral("Gerar"), this);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnGerar);
    botoes->addWidget(btnCancelar);
    v->addLayout(botoes);
    connect(chkContador, &QCheckBox::toggled, edtEmail, &QLineEdit::setEnabled);
    connect(btnGerar, &QPushButton::clicked, this, &TfrmNF_Zipa::btnGerarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Each showing starts over with the previous month and the accountant as addressee, whatever was
// typed the last time.
void TfrmNF_Zipa::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    const QDate hoje = QDate::currentDate();
    // Going to the first day before stepping back gives a whole month: on 31/03/2024 the range
    // becomes 01/02/2024 to 29/02/2024.
    const QDate inicio = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
    edtDataIni->setText(inicio.toString(QStringLiteral("dd/MM/yyyy")));
    edtDataFim->setText(QDate(inicio.year(), inicio.month(), inicio.daysInMonth()).toString(QStringLiteral("dd/MM/yyyy")));
    chkContador->setChecked(true);
    // setChecked emits toggled only when the state changes, so the address box is enabled
    // explicitly as well.
    edtEmail->setEnabled(true);
    edtEmail->setText(m_s.conn->selectValue(QStringLiteral("select email_contador from empresa limit 1")).toString().trimmed());
    habilita(true);
}

// The address box is not in the list because its state follows chkContador; enabling it here would
// open it with the check box off.
void TfrmNF_Zipa::habilita(bool valor)
{
    for (QWidget* w : std::initializer_list<QWidget*> {edtDataIni, edtDataFim, rbNFe, rbNFCe, chkContador, btnGerar,
                                                       btnCancelar})
        w->setEnabled(valor);
    lblAguarde->setVisible(!valor);
}

void TfrmNF_Zipa::btnGerarClick()
{
    auto& conn = *m_s.conn;
    const bool contador = chkContador->isChecked();
    if (contador && conn.selectValue(QStringLiteral("select email_contador from empresa limit 1")).toString().trimmed().isEmpty()) {
        m_s.dialogs->showMessage(QStringLiteral("Email do contador não preenchido"));
        return;
    }
    const QDate de = QDate::fromString(edtDataIni->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QDate ate = QDate::fromString(edtDataFim->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!de.isValid() || !ate.isValid()) {
        m_s.dialogs->alert(QStringLiteral("Erro"), QStringLiteral("Data inválida"));
        return;
    }
    habilita(false);
    // The destructor re-enables the window on each way out of the run: early returns, exceptions
    // and the normal end.
    struct Reabilita {
        TfrmNF_Zipa* w;
        ~Reabilita() { w->habilita(true); }
    } reabilita {this};
    // Lets the waiting label be painted before the long loops block the window. The buttons are
    // already disabled, so a second click handled here cannot start another run.
    QApplication::processEvents();

    const auto ts = m_s.transmissao();
    QString dfe = ts.dm->configuracaoNFe().caminhoDfe;
    // Never the workstation's root or the current folder: the documents' own folder only.
    if (dfe.trimmed().isEmpty()) {
        m_s.dialogs->showMessage(QStringLiteral("Caminho das notas não especificado"));
        return;
    }
    if (!dfe.endsWith(QLatin1Char('/')) && !dfe.endsWith(QLatin1Char('\\')))
        dfe += QLatin1Char('/');
    const int modelo = rbNFCe->isChecked() ? 65 : 55;
    const QString pasta = dfe + (modelo == 65 ? QStringLiteral("nfce/") : QStringLiteral("nfe/"));
    QDir dir(pasta);
    transmissao::EmissorDFe& emissor = ts.dm->emissor;
    {
        // Consultations of the chosen model; their request and reply files go to the model's work folder.
        auto& c = ts.dm->ZUDaNFe1.Configuracoes();
        // The settings stay on the component after this run; nothing here puts the earlier ones
        // back.
        c.Geral().setModeloDF(modelo == 65 ? fiscal::nfe::TpcnModeloDF::moNFCe : fiscal::nfe::TpcnModeloDF::moNFe);
        c.Arquivos().setPathSalvar(pasta + QStringLiteral("temp/"));
    }
    auto& lista = ts.dm->ZUDaNFe1.NotasFiscais();
    // Both ends belong to the period, and the time of day is dropped: an invoice of 23:50 on the
    // last day is included.
    const auto noPeriodo = [&](const fiscal::nfe::NotaFiscal& n) {
        const QDate d = n.NFe.Ide.dEmi.date();
        return d >= de && d <= ate;
    };
    // Clearing first means a failed load leaves no earlier document in the list to be judged in
    // its place.
    const auto carrega = [&](const QString& nome) {
        lista.Clear();
        return lista.LoadFromFile(dir.filePath(nome)) && lista.Count() > 0;
    };

    // Documents of the period not yet holding their authorisation are asked for again; the request and reply files
    // those consultations leave in the folder are removed, and only those.
    const QStringList antes = dir.entryList(QDir::Files);
    // Must be taken before the first consultation: it is what separates the files those calls
    // create from the ones already there.
    const QSet<QString> existentes(antes.begin(), antes.end());
    for (const QString& nome : antes) {
        if (!arquivoDeDocumento(nome))
            continue;
        // One unreadable file or failed consultation must not stop the rest; the second pass
        // decides about that file again.
        try {
            if (carrega(nome) && noPeriodo(emissor.nota()) && emissor.cStat() != 100)
                emissor.consultar();
        } catch (const std::exception&) {
        }
    }
    for (const QString& nome : dir.entryList(QDir::Files))
        if (!existentes.contains(nome) && arquivoDeConsulta(nome))
            (void)QFile::remove(dir.filePath(nome));

    notas.clear();
    QStringList coletados;
    // The folder is listed and each file loaded again, so an authorisation obtained in the first
    // pass counts only as far as it has reached the file on disk.
    for (const QString& nome : dir.entryList(QDir::Files, QDir::Name)) {
        if (!arquivoDeDocumento(nome))
            continue;
        try {
            if (!carrega(nome))
                continue;
            const auto& n = emissor.nota();
            if (!noPeriodo(n) || emissor.cStat() != 100 || n.NFe.Ide.modelo != modelo)
                continue;
            // notas and coletados grow together, so the report and the archive cover the same
            // files. Only notas is sorted by number afterwards; the archive keeps the order of the
            // names.
            notas.append({n.NFe.Ide.nNF, n.NFe.Total.ICMSTot.vNF});
            coletados << dir.filePath(nome);
        } catch (const std::exception&) {
        }
    }
    lista.Clear();
    std::sort(notas.begin(), notas.end(), [](const Nota& a, const Nota& b) { return a.nnf < b.nnf; });
    QList<int> numeros;
    for (const Nota& n : notas)
        numeros << n.nnf;

    // A report that fails is shown as an error, but the archive is still produced.
    try {
        platform::report::MemoryDataSource linhas({QStringLiteral("nnf"), QStringLiteral("total")});
        // The sum is kept in Decimal and turned into a double just for formatting, so adding many
        // totals gathers no binary rounding.
        platform::Decimal soma;
        for (const Nota& n : notas) {
            soma += n.total;
            linhas.addRow({n.nnf, QVariant::fromValue(n.total)});
        }
        const platform::report::TemplateLocator locator(m_s.pastaPrograma);
        auto relatorio = platform::report::Report::fromFile(locator.choose({}, QStringLiteral("relatorios/notas_xml.fr3")));
        // The report receives the address of linhas, which therefore has to outlive the preview
        // below.
        relatorio.setDataSource(QStringLiteral("frxDBNotas"), &linhas);
        relatorio.setText(QStringLiteral("memEmpresa"),
                          conn.selectValue(QStringLiteral("select fantasia from empresa limit 1")).toString().trimmed());
        relatorio.setText(QStringLiteral("memPeriodo"), edtDataIni->text() + QStringLiteral(" a ") + edtDataFim->text());
        relatorio.setText(QStringLiteral("memModelo"), modelo == 65 ? QStringLiteral("NFCE") : QStringLiteral("NFE"));
        relatorio.setText(QStringLiteral("memQtde"), QStringLiteral("Qtde de notas: ") + QString::number(notas.size()));
        relatorio.setText(QStringLiteral("memTotal"),
                          QStringLiteral("Total: ")
                              + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(soma.toDouble(), 'f', 2));
        relatorio.setText(QStringLiteral("memFaltantes"), QString::number(numerosFaltantes(numeros)));
        if (m_s.previsualiza)
            m_s.previsualiza(relatorio);
    } catch (const std::exception& e) {
        m_s.dialogs->alert(QStringLiteral("Erro"), QString::fromUtf8(e.what()));
    }

    QString arquivo;
    if (contador) {
        // The archive goes into the folder of the XML files; its name fails arquivoDeDocumento, so
        // later runs don't collect it.
        arquivo = dir.filePath(QStringLiteral("notas.zip"));
    } else {
        arquivo = m_s.arquivoZip ? m_s.arquivoZip(this) : QString();
        // No chosen name ends the run and closes the window; the report has been shown by then.
        if (arquivo.trimmed().isEmpty()) {
            reject();
            return;
        }
        // "maio" becomes "maio.zip"; a name that already has an extension is kept.
        if (QFileInfo(arquivo).suffix().isEmpty())
            arquivo += QStringLiteral(".zip");
    }
    if (QFileInfo::exists(arquivo) && !QFile::remove(arquivo))
        m_s.dialogs->alert(QStringLiteral("alerta"), QStringLiteral("Não foi possível gerar o arquivo ") + arquivo);
    if (const QString erro = gravaZip(arquivo, coletados); !erro.isEmpty()) {
        m_s.dialogs->alert(QStringLiteral("alerta"), QStringLiteral("Não foi possível gerar o arquivo ") + erro);
        return;
    }
    // Set only once the archive is complete, before it is offered for mailing.
    arquivoGerado = arquivo;
    if (contador && m_s.enviaEmail) {
        const QString fantasia = conn.selectValue(QStringLiteral("select fantasia from empresa limit 1")).toString().trimmed();
        m_s.enviaEmail(edtEmail->text().trimmed(), QStringLiteral("Envio de NFe"), QStringLiteral("Notas de ") + fantasia,
                       {arquivo});
    }
    m_s.dialogs->showMessage(QStringLiteral("Realizado com sucesso"));
}

} // namespace kiv::invoicing::telas::ui
