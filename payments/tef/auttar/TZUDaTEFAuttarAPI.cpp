/*
 * Drives the CTFClient library: makes sure its local service answers on the TCP port, loads the
 * library, starts it, and runs each transaction as a conversation. ExecutarTransacaoCTF opens the
 * transaction and ProcessarComandosCTF then calls the library repeatedly, turning every returned
 * command into an event and sending the answer with the next call. m_subCampos carries request
 * fields in and answer fields out, so a caller must read the results before the next transaction
 * clears them. FinalizarTransacaoCTF confirms or undoes separately. Settings come first, since
 * initialisation validates and passes them on; failures are raised through erro().
 */
#include "payments/tef/auttar/TZUDaTEFAuttarAPI.h"

#include "payments/tef/BibliotecaTef.h"
#include "payments/tef/TZUDaTEFResp.h"
#include "payments/tef/auttar/ZUDaAuttarMensagens.h"
#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>
#include <vector>

namespace kiv::payments::tef::auttar {

using platform::Decimal;

extern "C" {
// The library takes bare writable char pointers with no lengths, so a wrong order or a short
// buffer is not caught by the compiler. The result comes back through res, the first argument.
typedef void (*CTF_IniciaClient)(char* res, char* terminal, char* versao, char* nome, char* modo, char* conexao,
                                 char* cripto, char* log, char* interativo, char* parametros);
typedef void (*CTF_IniciaTransacao)(char* res, char* operacao, char* valor, char* documento, char* data,
                                    char* numTransacao, char* dados);
typedef void (*CTF_Continua)(char* res, char* comando, char* subCampo, char* buffer, char* tamanho, char* display);
typedef void (*CTF_Finaliza)(char* res, char* confirma, char* numTransacao, char* data, char* dados);
}

// Entry points bound by LoadLibFunctions. The struct is published in m_lib after all six have been
// resolved, so a non-null m_lib means a complete table.
struct CTFClientLib {
    CTF_IniciaClient iniciaClientCTF = nullptr;
    // Held as a generic pointer, so it would need a cast to its real signature before a call;
    // loading still requires the export to exist.
    QFunctionPointer iniciaTransacaoCTF = nullptr;
    CTF_IniciaTransacao iniciaTransacaoCTFext = nullptr;
    CTF_Continua continuaTransacaoCTF = nullptr;
    QFunctionPointer finalizaTransacaoCTF = nullptr;
    CTF_Finaliza finalizaTransacaoCTFext = nullptr;
};

namespace {

// Size of the data buffer exchanged on each turn. The length travels as five digits, so this must
// not exceed 99999.
constexpr int kTamBuffer = 99000;

// An empty string counts as not numeric, which keeps a blank port from becoming a bare "COM" in
// portaSerial.
bool soDigitos(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

// Trimmed and cut to n; digits zero-filled to n, anything else blank-filled on the left.
QString codigo(const QString& v, int n)
{
    const QString t = v.trimmed().left(n);
    if (t.isEmpty())
        return t;
    return t.rightJustified(n, soDigitos(t) ? QLatin1Char('0') : QLatin1Char(' '));
}

// Zero-fills to a minimum width and does not cut: num(7, 2) is "07", while num(123, 2) stays
// "123".
QString num(qint64 v, int largura)
{
    return QStringLiteral("%1").arg(v, largura, 10, QLatin1Char('0'));
}

// Reads up to the first NUL, so the padding added by buffer() does no harm. Text that is not a
// number yields padrao, which lets callers tell an unreadable reply from a real zero.
int numero(const QByteArray& b, int padrao)
{
    bool ok = false;
    const int v = QString::fromLatin1(b.constData()).trimmed().toInt(&ok);
    return ok ? v : padrao;
}

// Builds a writable, NUL-filled copy for the library, at least as long as the text plus one
// terminator. buffer("00", 2) therefore has three bytes, and a text longer than tamanho is kept
// whole.
QByteArray buffer(const QString& texto, int tamanho)
{
    QByteArray b = texto.toLatin1();
    b.resize(std::max<qsizetype>(tamanho, b.size()) + 1, '\0');
    return b;
}

// A bare number becomes a COM name, "3" giving "COM3"; other text, such as a device path, is just
// trimmed.
QString portaSerial(const QString& porta)
{
    const QString p = porta.trimmed();
    return soDigitos(p) ? QStringLiteral("COM") + p : p;
}

// An invalid date falls back to today, so callers may pass an empty QDateTime when the fiscal date
// does not matter.
QString data(const QDateTime& d)
{
    return (d.isValid() && d.date().isValid() ? d.date() : QDate::currentDate()).toString(QStringLiteral("yyyyMMdd"));
}

// Wraps the fields as the library calls here expect them: "a=1;;" becomes "[a=1]", text already in
// brackets is not wrapped twice, and blank input becomes "[]".
QString entreColchetes(QString d)
{
    d = d.trimmed();
    while (d.endsWith(QLatin1Char(';')))
        d.chop(1);
    if (!d.startsWith(QLatin1Char('[')))
        d.prepend(QLatin1Char('['));
    if (!d.endsWith(QLatin1Char(']')))
        d.append(QLatin1Char(']'));
    return d;
}

// Keeps a lone "/" so that the root folder does not turn into an empty path.
QString semBarraFinal(QString p)
{
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

// A small element tree: enough to change parameter values and write the file back.
struct No {
    QString nome;
    QXmlStreamAttributes atributos;
    QString texto;
    std::vector<No> filhos;

    [[nodiscard]] QString atributo(const QString& n) const { return atributos.value(n).toString(); }
    // Depth-first search below this node, which is not tested itself; the first match in that
    // order wins. The pointer refers into a vector and is lost once that vector grows.
    No* achar(const QString& elemento, const QString& nomeAttr)
    {
        for (No& f : filhos) {
            if (f.nome == elemento && f.atributo(QStringLiteral("name")) == nomeAttr)
                return &f;
            if (No* r = f.achar(elemento, nomeAttr))
                return r;
        }
        return nullptr;
    }
};

// raiz is a nameless holder whose child is the document element. Comments and blank text are not
// stored, so they disappear when the tree is written back.
bool lerXml(const QString& arquivo, No& raiz)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader r(&f);
    // The stack holds pointers into the child vectors. This works because an element's vector
    // grows only while that element is on top, when the pointers to its earlier children have
    // already been popped; adding a sibling cannot move a node still on the stack.
    std::vector<No*> pilha{&raiz};
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            No n;
            n.nome = r.name().toString();
            n.atributos = r.attributes();
            pilha.back()->filhos.push_back(std::move(n));
            pilha.push_back(&pilha.back()->filhos.back());
        } else if (r.isEndElement()) {
            pilha.pop_back();
        } else if (r.isCharacters() && !r.isWhitespace()) {
            pilha.back()->texto += r.text();
        }
    }
    // The loop also ends on malformed input, so the error state is what separates a full tree from
    // a partial one.
    return !r.hasError();
}

void escreverNo(QXmlStreamWriter& w, const No& n)
{
    w.writeStartElement(n.nome);
    w.writeAttributes(n.atributos);
    if (!n.texto.isEmpty())
        w.writeCharacters(n.texto);
    for (const No& f : n.filhos)
        escreverNo(w, f);
    w.writeEndElement();
}

// Truncates the file on opening, so the tree must be complete before the call. The holder itself
// is skipped and just its children are written.
bool gravarXml(const QString& arquivo, const No& raiz)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QXmlStreamWriter w(&f);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    for (const No& n : raiz.filhos)
        escreverNo(w, n);
    w.writeEndDocument();
    return !w.hasError();
}

} // namespace

// Replaces sensitive values before they reach the log. Starred values keep their length, so "1225"
// becomes "****"; subfields not listed pass through unchanged, so a new sensitive one has to be
// added here.
QString MascararSubCampo(int subCampo, const QString& valor)
{
    switch (subCampo) {
    case 7006: case 7356: return mascararPAN(valor);
    // expiry dates, the card's security code and the terminal password
    case 7010: case 7191: case 7918: return QString(valor.size(), QLatin1Char('*'));
    default: return valor;
    }
}

TZUDaTEFAuttarAPI::TZUDaTEFAuttarAPI() = default;

// m_lib is just the table of pointers, and destroying a QLibrary does not unload it;
// UnLoadLibFunctions is the path that does.
TZUDaTEFAuttarAPI::~TZUDaTEFAuttarAPI()
{
    // The library stays mapped: only the bound functions are forgotten.
    delete m_lib;
}

// Built on the first call and kept until the program ends. Settings, events and the open
// transaction are shared by whoever calls this.
TZUDaTEFAuttarAPI& GetTEFAuttarAPI()
{
    static TZUDaTEFAuttarAPI api;
    return api;
}

// Inicializar refuses to start until the message, menu, field and progress events are assigned
// again; the log event is optional.
void TZUDaTEFAuttarAPI::LimparEventos()
{
    QuandoGravarLog = nullptr;
    QuandoExibirMensagem = nullptr;
    QuandoPerguntarMenu = nullptr;
    QuandoPerguntarCampo = nullptr;
    QuandoTransacaoEmAndamento = nullptr;
}

void TZUDaTEFAuttarAPI::GravarLog(const QString& linha)
{
    bool tratado = false;
    if (QuandoGravarLog)
        QuandoGravarLog(linha, tratado);
}

// Logs and throws, except that a blank message counts as no error and returns normally. Code after
// a call must therefore tolerate being reached when the message, for instance from
// MensagemErroCTF, is blank.
void TZUDaTEFAuttarAPI::erro(const QString& mensagem)
{
    if (mensagem.trimmed().isEmpty())
        return;
    GravarLog(QStringLiteral("EZUDaTEFAuttarAPI: ") + mensagem);
    throw EZUDaTEFAuttarAPI(mensagem);
}

// ---------------------------------------------------------------------------------------------------------------
void TZUDaTEFAuttarAPI::setPathCTFClient(const QString& v)
{
    // Compares the raw text with the stored path, which ends in a slash; the same folder given
    // without one goes through the checks again.
    if (v == m_path)
        return;
    QString p = v.trimmed();
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    GravarLog(QStringLiteral("TZUDaTEFAuttarAPI.SetPathCTFClient( ") + p + QStringLiteral(" )"));
    // The folder cannot change while the library is in use, since the loaded functions come from
    // the old one.
    if (m_inicializada)
        erro(QStringLiteral("Biblioteca %1 já foi inicializada").arg(QString::fromLatin1(kNomeBiblioteca)));
    if (p.isEmpty()) {
        m_path.clear();
        return;
    }
    // The library is loaded only from a full path, never looked up by name or through a variable.
    if (!QFileInfo(p).isAbsolute())
        erro(QStringLiteral("Pasta da CTFClient deve ser um caminho absoluto: %1").arg(p));
    // Accepts the folder that holds the library itself and steps up to its parent by removing the
    // four characters of "bin/": "/opt/ctf/bin/" becomes "/opt/ctf/". The test below then confirms
    // that a bin folder exists there.
    if (!bibliotecaNaPasta(p, NomeBibliotecaConfigurada, QString::fromLatin1(kNomeBiblioteca)).isEmpty())
        p.chop(4);
    if (!QFileInfo(p + QStringLiteral("bin")).isDir())
        erro(QStringLiteral("Subdiretório \"%1\" da CTFClient, não encontrado na Pasta: %2").arg(QStringLiteral("bin"), p));
    m_path = p;
}

void TZUDaTEFAuttarAPI::setEnderecoTCP(const QString& v)
{
    const QString e = v.trimmed();
    // The name is replaced by its numeric form because the address also goes into a 15-character
    // column of the connection argument.
    m_endereco = e.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ? QStringLiteral("127.0.0.1") : e;
}

void TZUDaTEFAuttarAPI::setCodEstabelecimento(const QString& v)
{
    // The widths 5, 4 and 3 used by this and the next two setters add up to the 12-character
    // terminal code that Inicializar builds; changing one means changing both places.
    m_estabelecimento = codigo(v, 5);
}

void TZUDaTEFAuttarAPI::setCodLoja(const QString& v)
{
    m_loja = codigo(v, 4);
}

void TZUDaTEFAuttarAPI::setCodPDV(const QString& v)
{
    m_pdv = codigo(v, 3);
}

void TZUDaTEFAuttarAPI::setCNPJAut(const QString& v)
{
    // Punctuation is dropped, so a formatted number and a plain one are stored alike.
    // AutenticacaoTerminal does the filling to 14 digits.
    QString d = platform::digitsOf(v);
    m_cnpj = d;
}

void TZUDaTEFAuttarAPI::setInicializada(bool v)
{
    if (v == m_inicializada)
        return;
    GravarLog(QStringLiteral("TZUDaTEFAuttarAPI.SetInicializada( ") + (v ? QStringLiteral("True") : QStringLiteral("False"))
              + QStringLiteral(" )"));
    // Reached just on a real change of state, so assigning the same value twice neither restarts
    // nor unloads anything.
    v ? Inicializar() : DesInicializar();
}

// Checks the folder again on each use, because it may have been removed since it was set. The
// returned path ends in a slash, which callers rely on when they append names.
QString TZUDaTEFAuttarAPI::PastaCTFClient()
{
    if (m_path.isEmpty())
        erro(QStringLiteral("Pasta da CTFClient, não encontrado: %1").arg(QStringLiteral("(não configurada)")));
    if (!QFileInfo(m_path).isDir())
        erro(QStringLiteral("Pasta da CTFClient, não encontrado: %1").arg(m_path));
    return m_path;
}

// Returns the path with a trailing slash. With deveExistir false the subfolder is not checked,
// though the parent folder still must exist.
QString TZUDaTEFAuttarAPI::SubPasta(const QString& nome, bool deveExistir)
{
    const QString pasta = PastaCTFClient();
    const QString sub = pasta + nome + QLatin1Char('/');
    if (deveExistir && !QFileInfo(sub).isDir())
        erro(QStringLiteral("Subdiretório \"%1\" da CTFClient, não encontrado na Pasta: %2").arg(nome, pasta));
    return sub;
}

void TZUDaTEFAuttarAPI::AjustarVariaveisAmbiente()
{
    // Only this process's environment, which the service started from here inherits; the user's
    // persistent environment is left alone.
    const QString pasta = semBarraFinal(PastaCTFClient());
    if (qEnvironmentVariable("CTFCLIENT_HOME") != pasta)
        qputenv("CTFCLIENT_HOME", QFile::encodeName(pasta));
    // A JAVA_HOME that is already set wins; the jre folder beside the client is just the fallback.
    if (qEnvironmentVariable("JAVA_HOME").isEmpty())
        qputenv("JAVA_HOME", QFile::encodeName(pasta + QStringLiteral("/jre")));
}

// Brings the service's configuration file in line with the current properties. It reads the whole
// tree, changes the listed parameters and writes it back; parameters not listed here keep their
// values.
void TZUDaTEFAuttarAPI::AjustarConfigCTFClient()
{
    const QString bin = SubPasta(QStringLiteral("bin"), true);
    const QString arquivo = bin + QString::fromLatin1(kArquivoConfig);
    if (!QFileInfo::exists(arquivo))
        erro(QStringLiteral("Arquivo da CTFClient: \"%1\", não encontrado em: %2").arg(QString::fromLatin1(kArquivoConfig), bin));
    const auto b = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    const QString cfg = QStringLiteral("configCTFClient"), pin = QStringLiteral("CONFIG_PINPAD");
    // Each row is the parameter set, the parameter name and the new text. m_pdv is written under
    // the name "terminal", and the pinpad port is normalised in the same way as for the library
    // call.
    const std::pair<QString, std::pair<QString, QString>> valores[] = {
        {cfg, {QStringLiteral("estabelecimento"), m_estabelecimento}},
        {cfg, {QStringLiteral("loja"), m_loja}},
        {cfg, {QStringLiteral("terminal"), m_pdv}},
        {cfg, {QStringLiteral("cnpj"), m_cnpj}},
        {cfg, {QStringLiteral("hostclient"), m_endereco}},
        {cfg, {QStringLiteral("portclient"), QString::number(PortaTCP)}},
        {cfg, {QStringLiteral("versaoAC"), VersaoAplicacao}},
        {cfg, {QStringLiteral("nomeAC"), NomeAplicacao}},
        {cfg, {QStringLiteral("tipointegracao"), QStringLiteral("dll")}},
        {cfg, {QStringLiteral("integracaoCriptografada"), b(Criptografia)}},
        {cfg, {QStringLiteral("homologacao"), b(Homologacao)}},
        {cfg, {QStringLiteral("suporteHttps"), b(SuporteHttps)}},
        {pin, {QStringLiteral("portaSerial"), portaSerial(PortaPinPad)}},
        {pin, {QStringLiteral("msgPrompt"), MensagemPinPad}},
    };
    No raiz;
    if (!lerXml(arquivo, raiz))
        erro(QStringLiteral("Arquivo da CTFClient: \"%1\" inválido em: %2").arg(QString::fromLatin1(kArquivoConfig), bin));
    for (const auto& [conjunto, par] : valores) {
        No* set = raiz.achar(QStringLiteral("ParameterSet"), conjunto);
        // A set absent from the file is skipped and not created, so its values are left out
        // without an error.
        if (!set)
            continue;
        // There is no break in the search, so when a name is repeated within the set the last one
        // is updated.
        No* p = nullptr;
        for (No& f : set->filhos)
            if (f.nome == QLatin1String("Parameter") && f.atributo(QStringLiteral("name")) == par.first)
                p = &f;
        if (!p) {
            No n;
            n.nome = QStringLiteral("Parameter");
            n.atributos.append(QStringLiteral("name"), par.first);
            set->filhos.push_back(std::move(n));
            // The pointer is taken after the insertion, because push_back may move the existing
            // children and n has been moved from.
            p = &set->filhos.back();
        }
        p->texto = par.second;
    }
    if (!gravarXml(arquivo, raiz))
        erro(QStringLiteral("Arquivo da CTFClient: \"%1\" não pôde ser gravado em: %2").arg(QString::fromLatin1(kArquivoConfig), bin));
}

// Tests the service by opening a TCP connection and dropping it at once. It blocks for up to two
// seconds when nothing answers, and sends no data.
bool TZUDaTEFAuttarAPI::CTFClientAtivo() const
{
    QTcpSocket s;
    s.connectToHost(m_endereco, static_cast<quint16>(PortaTCP));
    const bool ok = s.waitForConnected(2000);
    s.abort();
    return ok;
}

void TZUDaTEFAuttarAPI::IniciarServicoCTFClient()
{
    const QString bin = SubPasta(QStringLiteral("bin"), true);
    const QString script = bin + QString::fromLatin1(kScriptServico);
    GravarLog(QStringLiteral("TZUDaTEFAuttarAPI.IniciarServicoCTFClient( ") + script + QStringLiteral(" )"));
    // Detached, in its own folder, with no window: the service outlives this program.
    QProcess::startDetached(QStringLiteral("/bin/sh"), {script}, bin);
}

// Loads the library and binds its functions, or throws with m_lib still null. Nothing happens when
// it is already loaded.
void TZUDaTEFAuttarAPI::LoadLibFunctions()
{
    if (Carregada())
        return;
    const QString bin = SubPasta(QStringLiteral("bin"), true);
    const QString arquivo = bibliotecaNaPasta(bin, NomeBibliotecaConfigurada, QString::fromLatin1(kNomeBiblioteca));
    if (arquivo.isEmpty())
        erro(QStringLiteral("Arquivo da CTFClient: \"%1\", não encontrado em: %2")
                 .arg(nomesBiblioteca(QString::fromLatin1(kNomeBiblioteca)).join(QStringLiteral(", ")), bin));
    GravarLog(QStringLiteral("TZUDaTEFAuttarAPI.LoadLibFunctions - ") + arquivo);
    m_biblioteca.setFileName(arquivo);
    if (!m_biblioteca.load())
        erro(QStringLiteral("Erro ao carregar a biblioteca: %1 (%2)").arg(arquivo, m_biblioteca.errorString()));
    // Owned locally until all names are resolved: if resolver throws midway, the partial table is
    // freed and m_lib is left untouched.
    auto l = std::make_unique<CTFClientLib>();
    const auto resolver = [&](const char* nome) {
        GravarLog(QStringLiteral("   ") + QString::fromLatin1(nome));
        const QFunctionPointer p = m_biblioteca.resolve(nome);
        if (!p) {
            // Unloaded before throwing, so a library lacking one function does not stay loaded and
            // a later attempt starts afresh.
            m_biblioteca.unload();
            erro(QStringLiteral("Erro ao carregar método: %1 da biblioteca: %2").arg(QString::fromLatin1(nome), arquivo));
        }
        return p;
    };
    l->iniciaClientCTF = reinterpret_cast<CTF_IniciaClient>(resolver("iniciaClientCTF"));
    l->iniciaTransacaoCTF = resolver("iniciaTransacaoCTF");
    l->iniciaTransacaoCTFext = reinterpret_cast<CTF_IniciaTransacao>(resolver("iniciaTransacaoCTFext"));
    l->continuaTransacaoCTF = reinterpret_cast<CTF_Continua>(resolver("continuaTransacaoCTF"));
    l->finalizaTransacaoCTF = resolver("finalizaTransacaoCTF");
    l->finalizaTransacaoCTFext = reinterpret_cast<CTF_Finaliza>(resolver("finalizaTransacaoCTFext"));
    m_lib = l.release();
}

void TZUDaTEFAuttarAPI::UnLoadLibFunctions()
{
    if (!Carregada())
        return;
    GravarLog(QStringLiteral("TZUDaTEFAuttarAPI.UnLoadLibFunctions( ") + m_biblioteca.fileName() + QStringLiteral(" )"));
    // The table goes before the unload, since its pointers are invalid once the library is
    // unmapped.
    delete m_lib;
    m_lib = nullptr;
    m_biblioteca.unload();
}

// Guards each library call: using the client before loading it raises a readable error instead of
// calling through a null pointer.
const CTFClientLib& TZUDaTEFAuttarAPI::lib()
{
    if (!m_lib)
        erro(QStringLiteral("Biblioteca %1 ainda NÃO foi carregada").arg(QString::fromLatin1(kNomeBiblioteca)));
    return *m_lib;
}

// Builds the bracketed parameter list from the configured text, adding HTTPS support and pinpad
// parameters when they are missing. It also changes SuporteHttps when the text sets it, so the
// arguments that depend on that flag must be computed afterwards.
QString TZUDaTEFAuttarAPI::ParametrosIniciais()
{
    QString t = ParametrosInicializacao.trimmed();
    if (t.startsWith(QLatin1Char('[')))
        t.remove(0, 1);
    if (t.endsWith(QLatin1Char(']')))
        t.chop(1);
    QStringList pares = t.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Finds a parameter by name, ignoring case and surrounding blanks, and gives its position or
    // -1.
    const auto indice = [&](const QString& nome) {
        for (int i = 0; i < pares.size(); ++i)
            if (pares.at(i).section(QLatin1Char('='), 0, 0).trimmed().compare(nome, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    const int https = indice(QStringLiteral("suporte-https"));
    // The text takes precedence over the property: "suporte-https=1" switches it on, and a
    // different value switches it off.
    if (https >= 0)
        SuporteHttps = pares.at(https).section(QLatin1Char('='), 1).trimmed() == QLatin1String("1");
    else
        pares << QStringLiteral("suporte-https=") + (SuporteHttps ? QStringLiteral("1") : QStringLiteral("0"));
    if (indice(QStringLiteral("params-pinpad")) < 0) {
        const QString msg = MensagemPinPad.trimmed().isEmpty() ? QStringLiteral("TEF ZUDA") : MensagemPinPad;
        // The message may carry up to three comma-separated prompts. Missing ones get defaults,
        // and pieces after the third are ignored.
        QStringList linhas = msg.split(QLatin1Char(','));
        if (linhas.size() < 2)
            linhas << QStringLiteral("DIGITE A SENHA");
        if (linhas.size() < 3)
            linhas << QStringLiteral("PROCESSANDO...");
        QString texto = portaSerial(PortaPinPad);
        for (int i = 0; i < 3; ++i)
            texto += QLatin1Char(',') + linhas.at(i).left(32);
        // The value starts with its own length in three digits. Port "3" and a blank message give
        // "COM3,TEF ZUDA,DIGITE A SENHA,PROCESSANDO...", 43 characters, so it begins with "043".
        // Cutting each prompt to 32 helps keep the length within three digits.
        pares << QStringLiteral("params-pinpad=") + num(texto.size(), 3) + texto;
    }
    return QLatin1Char('[') + pares.join(QLatin1Char(';')) + QLatin1Char(']');
}

// Gives the amount in cents, zero-filled to 12 characters with no separator: 12.34 becomes 1234
// and then "000000001234". Zero gives twelve zeros.
QString TZUDaTEFAuttarAPI::ValorCentavos(const Decimal& valor)
{
    const Decimal c = (valor * Decimal(100)).round(2).truncate(0);
    return c.toString().rightJustified(12, QLatin1Char('0'));
}

// Hides the password field for logging. In "[7917=ana;7918=1234;7919=1]" the value starts five
// characters after the match and ends at the next semicolon, so "1234" becomes "****". If no
// semicolon follows, the closing bracket or the end of the text is the limit.
QString TZUDaTEFAuttarAPI::semSenha(const QString& dados) const
{
    QString d = dados;
    const int i = d.indexOf(QStringLiteral("7918="));
    if (i < 0)
        return d;
    int fim = d.indexOf(QLatin1Char(';'), i);
    if (fim < 0)
        fim = d.indexOf(QLatin1Char(']'), i);
    if (fim < 0)
        fim = d.size();
    d.replace(i + 5, fim - i - 5, QString(fim - i - 5, QLatin1Char('*')));
    return d;
}

// Validates the settings, gets the service running, loads the library and starts it. Calls made
// once initialised return at once, which lets the transaction methods call this on entry.
void TZUDaTEFAuttarAPI::Inicializar()
{
    if (m_inicializada)
        return;
    GravarLog(QStringLiteral("TZUDaTEFAuttarAPI.Inicializar"));
    const std::pair<bool, const char*> eventos[] = {
        {static_cast<bool>(QuandoExibirMensagem), "TZUDaTEFAuttarAPI.QuandoExibirMensagem"},
        {static_cast<bool>(QuandoPerguntarMenu), "TZUDaTEFAuttarAPI.QuandoPerguntarMenu"},
        {static_cast<bool>(QuandoPerguntarCampo), "TZUDaTEFAuttarAPI.QuandoPerguntarCampo"},
        {static_cast<bool>(QuandoTransacaoEmAndamento), "TZUDaTEFAuttarAPI.QuandoTransacaoEmAndamento"}};
    // Checked before any process is started, because a transaction cannot be answered without
    // these four events.
    for (const auto& [atribuido, nome] : eventos)
        if (!atribuido)
            erro(QStringLiteral("Evento %1 não foi implementado na sua aplicação").arg(QString::fromLatin1(nome)));
    const std::pair<const QString*, const char*> parametros[] = {
        {&m_estabelecimento, "CodEstabelecimento"}, {&m_loja, "CodLoja"}, {&m_pdv, "CodPDV"}};
    for (const auto& [valor, nome] : parametros)
        if (valor->trimmed().isEmpty())
            erro(QStringLiteral("Parâmetro %1 não informado").arg(QString::fromLatin1(nome)));
    (void)PastaCTFClient();
    int tentativas = 0;
    // Probes first, so a service that already answers is used as it is, with no change to the
    // environment or the configuration file. Otherwise it is launched up to three times, with half
    // a second between launch and probe, and the fourth failed probe raises the error.
    while (!CTFClientAtivo()) {
        if (tentativas >= 3)
            erro(QStringLiteral("O Serviço CTFClient não pode ser iniciado"));
        // Done once and before the first launch, as the service inherits the environment at that
        // moment.
        if (tentativas == 0) {
            AjustarVariaveisAmbiente();
            AjustarConfigCTFClient();
        }
        IniciarServicoCTFClient();
        ++tentativas;
        // A supplied Aguardar replaces the plain sleep, so the host program decides how the pause
        // is spent.
        if (Aguardar)
            Aguardar(500);
        else
            QThread::msleep(500);
    }
    LoadLibFunctions();

    // The parameters may switch HTTPS off, which changes the other arguments.
    const QString params = ParametrosIniciais();
    // Without HTTPS the code is the 5, 4 and 3 character identifiers joined: "00012", "0001" and
    // "007" give "000120001007". With HTTPS twelve zeros are sent.
    const QString terminal = SuporteHttps ? QString(12, QLatin1Char('0'))
                                          : m_estabelecimento.rightJustified(5, QLatin1Char(' ')).left(5)
                                                + m_loja.rightJustified(4, QLatin1Char(' ')).left(4)
                                                + m_pdv.rightJustified(3, QLatin1Char(' ')).left(3);
    const QString conexao = m_endereco.leftJustified(15, QLatin1Char(' '), true) + num(PortaTCP, 5)
                            + (SuporteHttps ? QStringLiteral("HTTPS") : QStringLiteral("TCP "));
    const QString args[] = {terminal,
                            VersaoAplicacao.leftJustified(10, QLatin1Char(' '), true),
                            NomeAplicacao.leftJustified(20, QLatin1Char(' '), true),
                            SuporteHttps ? QStringLiteral("00") : QStringLiteral("01"),
                            conexao,
                            Criptografia ? QStringLiteral("1") : QStringLiteral("0"),
                            EfetuarLog ? QStringLiteral("1") : QStringLiteral("0"),
                            Interativo ? QStringLiteral("1") : QStringLiteral("0"),
                            params};
    QStringList log;
    for (const QString& a : args)
        log << a;
    GravarLog(QStringLiteral("iniciaClientCTF( ") + log.join(QStringLiteral(", ")) + QStringLiteral(" )"));
    QByteArray res = buffer(QStringLiteral("00"), 2);
    // Separate writable copies, because the library takes non-const pointers; they must stay alive
    // until the call returns. The order of args has to match the parameters of CTF_IniciaClient.
    QByteArray b[9];
    for (int i = 0; i < 9; ++i)
        b[i] = buffer(args[i], static_cast<int>(args[i].size()));
    lib().iniciaClientCTF(res.data(), b[0].data(), b[1].data(), b[2].data(), b[3].data(), b[4].data(), b[5].data(),
                          b[6].data(), b[7].data(), b[8].data());
    // An unreadable result becomes -1 and is treated as a failure; 0 and 99 are both accepted.
    const int ret = numero(res, -1);
    GravarLog(QStringLiteral("  ret: %1").arg(ret));
    if (ret != 0 && ret != 99) {
        // Unloaded first because erro throws; the object then remains uninitialised and a later
        // call can try again.
        UnLoadLibFunctions();
        erro(MensagemErroCTF(ret));
    }
    // Must be set before the login below: AutenticacaoTerminal runs a transaction, which calls
    // Inicializar again, and without the flag that would recurse.
    m_inicializada = true;
    if (SuporteHttps)
        (void)AutenticacaoTerminal();
}

void TZUDaTEFAuttarAPI::DesInicializar()
{
    if (!m_inicializada)
        return;
    GravarLog(QStringLiteral("TZUDaTEFAuttarAPI.DesInicializar"));
    UnLoadLibFunctions();
    m_inicializada = false;
}

// Gives -1 for a blank or non-numeric value, so a check for zero cannot mistake such an answer for
// success.
int TZUDaTEFAuttarAPI::SubCampoNumero(int subCampo) const
{
    bool ok = false;
    const int v = m_subCampos.ValueInfo(static_cast<quint16>(subCampo)).trimmed().toInt(&ok);
    return ok ? v : -1;
}

// Sends login, password and company number as operation 801 and succeeds when subfield 7000 comes
// back as zero. With any of the three missing it returns false and sends nothing.
bool TZUDaTEFAuttarAPI::AutenticacaoTerminal()
{
    if (LoginAut.isEmpty() || SenhaAut.isEmpty() || m_cnpj.isEmpty())
        return false;
    // The list serves both directions: filled here with the request, cleared by
    // ProcessarComandosCTF once the request has been sent, then refilled with the answer that is
    // read below.
    m_subCampos.Clear();
    m_subCampos.setValueInfo(7917, LoginAut);
    m_subCampos.setValueInfo(7918, SenhaAut);
    m_subCampos.setValueInfo(7919, m_cnpj.trimmed().rightJustified(14, QLatin1Char('0')));
    ExecutarTransacaoCTF(801, Decimal(), QString(), QDateTime(), 0);
    return SubCampoNumero(7000) == 0;
}

// Runs one transaction to the end of its conversation; the answer is left in m_subCampos.
// Confirming it is a separate call to FinalizarTransacaoCTF.
void TZUDaTEFAuttarAPI::ExecutarTransacaoCTF(int operacao, const Decimal& valor, const QString& numDocto,
                                             const QDateTime& dataFiscal, int numTransacao, const QString& dados)
{
    Inicializar();
    // Explicit dados replace the prepared subfields entirely; the two are not merged. The text is
    // built now because the list is cleared before the answers arrive.
    const QString d = entreColchetes(!dados.trimmed().isEmpty() ? dados.trimmed()
                                                                : m_subCampos.linhas().join(QLatin1Char(';')));
    m_emTransacao = true;
    // Clears the display and the transaction flag on every way out, exceptions included. The inner
    // catch is needed because the message event may throw, and an exception leaving a destructor
    // ends the program.
    struct Fim {
        TZUDaTEFAuttarAPI& api;
        ~Fim()
        {
            try {
                api.LimparMensagem(3);
            } catch (...) {
            }
            api.m_emTransacao = false;
        }
    } fim{*this};
    // Order and widths follow CTF_IniciaTransacao: operation in three digits, amount in twelve,
    // document in exactly 20 characters, date, and transaction number in two digits, where 0 is
    // sent as "01".
    const QString args[] = {num(operacao, 3), ValorCentavos(valor), numDocto.leftJustified(20, QLatin1Char(' '), true),
                            data(dataFiscal), num(numTransacao == 0 ? 1 : numTransacao, 2), d};
    GravarLog(QStringLiteral("iniciaTransacaoCTFext( ") + QStringList{args[0], args[1], args[2], args[3], args[4], semSenha(d)}.join(QStringLiteral(", "))
              + QStringLiteral(" )"));
    QByteArray res = buffer(QStringLiteral("00"), 2);
    QByteArray b[6];
    for (int i = 0; i < 6; ++i)
        b[i] = buffer(args[i], static_cast<int>(args[i].size()));
    lib().iniciaTransacaoCTFext(res.data(), b[0].data(), b[1].data(), b[2].data(), b[3].data(), b[4].data(), b[5].data());
    const int ret = numero(res, -1);
    GravarLog(QStringLiteral("  ret: %1").arg(ret));
    if (ret != 0 && ret != 99)
        erro(MensagemErroCTF(ret));
    if (m_emTransacao)
        ProcessarComandosCTF();
}

// Holds the conversation with the library. Each turn sends the previous answer, receives a
// command, carries it out through an event and prepares the next answer; it goes on while the
// result is 99. The first turn sends command 0 with an empty buffer. Choosing the second item of
// "1:CREDITO;2:DEBITO" under command 5, for example, makes the next call carry command "05",
// subfield "0000", buffer "2" and size "00001".
void TZUDaTEFAuttarAPI::ProcessarComandosCTF()
{
    // Texts and subfields of the previous transaction are dropped so that they cannot show up as a
    // title or an answer in this one.
    m_tituloMenu.clear();
    m_ultimaMensagem.clear();
    m_subCampos.Clear();
    m_emTransacao = true;
    int comando = 0, subCampo = 0, display = 0, ret = 99;
    QString buf;
    while (ret == 99) {
        QString resposta;
        int subResposta = 0, displayResposta = 0;
        bool cancelar = false;
        // Rebuilt on each turn, because the library writes its reply over the same buffers. The
        // data buffer is filled to its full size, leaving room for a reply much longer than what
        // was sent.
        QByteArray res = buffer(QStringLiteral("00"), 2), cmd = buffer(num(comando, 2), 2),
                   sub = buffer(num(subCampo, 4), 4), dados = buffer(buf.leftJustified(kTamBuffer, QLatin1Char(' ')), kTamBuffer),
                   tam = buffer(num(buf.size(), 5), 5), disp = buffer(QString::number(display), 1);
        // What is sent back for a value capture is what was typed: never logged as it is.
        const QString enviado = comando == 7 ? QString(buf.size(), QLatin1Char('*')) : MascararSubCampo(subCampo, buf);
        GravarLog(QStringLiteral("continuaTransacaoCTF( %1, %2, %3, %4, %5 )")
                      .arg(num(comando, 2), num(subCampo, 4), enviado, num(buf.size(), 5), QString::number(display)));
        lib().continuaTransacaoCTF(res.data(), cmd.data(), sub.data(), dados.data(), tam.data(), disp.data());
        ret = numero(res, -1);
        // The returned size is brought into the range of the buffer, so a negative, unreadable or
        // excessive value cannot make the read below run past it.
        const int cmdRet = numero(cmd, -1), subRet = numero(sub, -1), dispRet = numero(disp, 0),
                  tamRet = std::clamp(numero(tam, 0), 0, kTamBuffer);
        // The shorter of the stated size and the distance to the first NUL decides the length.
        const QString bufRet = QString::fromLatin1(dados.constData(), std::min<qsizetype>(tamRet, qstrlen(dados.constData())));
        GravarLog(QStringLiteral("  ret: %1, Comando: %2, NumSubcampo: %3, Buffer: [%4], TamBuffer: %5, Display: %6")
                      .arg(ret)
                      .arg(cmdRet)
                      .arg(subRet)
                      .arg(cmdRet == 0 ? MascararSubCampo(subRet, bufRet) : bufRet)
                      .arg(tamRet)
                      .arg(dispRet));
        // A final result of 0 still goes through the switch, so data delivered with the last reply
        // is processed before the loop ends.
        if (ret != 0 && ret != 99)
            erro(MensagemErroCTF(ret));
        // By default the same command number is echoed back with the answer; command 8 without
        // cancellation is the case that changes it.
        int proximo = cmdRet;
        switch (cmdRet) {
        case 0:
            // A negative number means the subfield could not be read; without this test the cast
            // to quint16 would turn -1 into 65535 and store it there.
            if (subRet >= 0)
                m_subCampos.setValueInfo(static_cast<quint16>(subRet), bufRet);
            break;
        case 1: case 2: {
            QString m = bufRet;
            // Semicolons separate lines, so a closing one would add an empty line at the end:
            // "A;B;" is shown as "A" and "B".
            if (m.endsWith(QLatin1Char(';')) && cmdRet == 1)
                m.chop(1);
            m.replace(QLatin1Char(';'), QLatin1Char('\n'));
            // Kept as the title of later menus until another command 2 or a new transaction
            // replaces it.
            if (cmdRet == 2)
                m_tituloMenu = m;
            DoExibirMensagem(m, dispRet, -1, cancelar);
            break;
        }
        case 3: LimparMensagem(dispRet); break;
        case 4: case 5: {
            // Command 4 is a yes or no question and brings no options of its own, so a fixed pair
            // is offered: the answer is 1 or 2, and a negative result cancels.
            const int r = DoPerguntarMenu(cmdRet == 4 ? QStringLiteral("1:SIM;2:NAO") : bufRet, QString());
            if (r < 0)
                cancelar = true;
            else
                resposta = QString::number(r);
            break;
        }
        // Shows the latest message again. Clearing also goes through DoExibirMensagem, so after a
        // command 3 the text repeated here is empty.
        case 6: DoExibirMensagem(m_ultimaMensagem, 1, 0, cancelar); break;
        case 7: {
            // The answer must name the subfield that was asked for; for other commands the number
            // goes back as zero.
            subResposta = subRet;
            DoPerguntarCampo(subRet, platform::intOrZero(bufRet), resposta, QString(), cancelar, dispRet == 1);
            break;
        }
        case 8:
            if (QuandoTransacaoEmAndamento)
                QuandoTransacaoEmAndamento(cancelar);
            // When the operator has not cancelled, the conversation continues with command 0;
            // echoing 8 would send the cancellation code used below.
            if (!cancelar)
                proximo = 0;
            break;
        case 9:
            // The buffer selects the behaviour: "1" cancels, "0" just gives the application a
            // chance to cancel, and other content is a menu whose choice is returned with display
            // 1.
            if (bufRet == QLatin1String("1")) {
                cancelar = true;
            } else if (bufRet == QLatin1String("0")) {
                if (QuandoTransacaoEmAndamento)
                    QuandoTransacaoEmAndamento(cancelar);
            } else {
                const int r = DoPerguntarMenu(bufRet, QString());
                if (r < 0)
                    cancelar = true;
                else
                    resposta = QString::number(r);
                displayResposta = 1;
            }
            break;
        default: break;
        }
        // Cancellation is sent as command 8 with the subfield, buffer and display as received. The
        // loop does not stop here: the library decides how to end and says so in its result. The
        // flag is tested too, since code run from an event may have cleared it, as
        // FinalizarTransacaoCTF does.
        if (cancelar || !m_emTransacao) {
            comando = 8;
            subCampo = subRet;
            buf = bufRet;
            display = dispRet;
        } else {
            comando = proximo;
            subCampo = subResposta;
            buf = resposta;
            display = displayResposta;
        }
    }
}

// Confirms with "1" or undoes with "0" the transaction of the given number and date. Number 0 is
// sent as "01" and an invalid date as today, the same rules as at the start, so both calls agree
// when given the same values.
void TZUDaTEFAuttarAPI::FinalizarTransacaoCTF(bool confirmar, int numTransacao, const QDateTime& dataFiscal,
                                              const QString& dados)
{
    Inicializar();
    const QString args[] = {confirmar ? QStringLiteral("1") : QStringLiteral("0"),
                            num(numTransacao == 0 ? 1 : numTransacao, 2), data(dataFiscal), entreColchetes(dados)};
    GravarLog(QStringLiteral("finalizaTransacaoCTFext( ") + QStringList{args[0], args[1], args[2], args[3]}.join(QStringLiteral(", "))
              + QStringLiteral(" )"));
    QByteArray res = buffer(QStringLiteral("00"), 2);
    QByteArray b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = buffer(args[i], static_cast<int>(args[i].size()));
    lib().finalizaTransacaoCTFext(res.data(), b[0].data(), b[1].data(), b[2].data(), b[3].data());
    // Cleared before the result is examined, so the flag is down even if erro throws.
    m_emTransacao = false;
    const int ret = numero(res, -1);
    GravarLog(QStringLiteral("  ret: %1").arg(ret));
    // Here 18 is accepted besides 0, unlike the other calls, which accept 99.
    if (ret != 0 && ret != 18)
        erro(MensagemErroCTF(ret));
}

// Remembers the text before raising the event, because later menus and field prompts use it as
// their title. cancelar is reset first, so it reflects just this event.
void TZUDaTEFAuttarAPI::DoExibirMensagem(const QString& mensagem, int tela, int ms, bool& cancelar)
{
    GravarLog(QStringLiteral("TZUDaTEFAuttarAPI.DoExibirMensagem( %1, %2, %3 )").arg(mensagem).arg(tela).arg(ms));
    m_ultimaMensagem = mensagem;
    cancelar = false;
    if (QuandoExibirMensagem)
        QuandoExibirMensagem(mensagem, tela, ms, cancelar);
}

// An empty message is what clears a display. A cancellation request raised while clearing is
// discarded.
void TZUDaTEFAuttarAPI::LimparMensagem(int tela)
{
    bool cancelar = false;
    DoExibirMensagem(QString(), tela, -1, cancelar);
}

// Returns the number the library expects, not the position in the list, and a negative value when
// nothing was chosen.
int TZUDaTEFAuttarAPI::DoPerguntarMenu(const QString& opcoes, const QString& titulo)
{
    QString t = titulo.trimmed();
    // The title comes from the argument, then the last command 2 text, then the last message, and
    // finally a fixed question.
    if (t.isEmpty())
        t = m_tituloMenu;
    if (t.isEmpty())
        t = m_ultimaMensagem;
    if (t.isEmpty())
        t = QStringLiteral("CONFIRMA ?");
    GravarLog(QStringLiteral("TZUDaTEFAuttarAPI.DoPerguntarMenu( [") + opcoes + QStringLiteral("], ") + t + QStringLiteral(" )"));
    QStringList linhas = opcoes.split(QLatin1Char(';'));
    for (QString& l : linhas)
        l.replace(QLatin1Char('\\'), QLatin1Char(' '));
    int item = -1;
    if (QuandoPerguntarMenu)
        QuandoPerguntarMenu(t, linhas, item);
    int r = item;
    if (item >= 0 && item < linhas.size()) {
        // The number before the colon wins over the position. With "1:SIM;2:NAO" item 1 gives 2
        // either way; with "0:VOLTAR;5:OUTROS" item 1 gives 5 and item 0 gives 0. An option
        // without a leading number, as in "SIM;NAO", is answered by its position counted from 1.
        r = item + 1;
        const QString& l = linhas.at(item);
        const int dp = l.indexOf(QLatin1Char(':'));
        bool ok = false;
        const int n = dp > 0 ? l.left(dp).trimmed().toInt(&ok) : -1;
        if (ok && n >= 0 && n != item + 1)
            r = n;
    }
    GravarLog(QStringLiteral("   %1").arg(r));
    return r;
}

// Asks for one value, using the last message as the prompt when no title is given. Without a
// handler the answer keeps the content it came in with and nothing is cancelled.
void TZUDaTEFAuttarAPI::DoPerguntarCampo(int tipoCampo, int tamMaximo, QString& resposta, const QString& titulo,
                                         bool& cancelar, bool zerosAEsquerda)
{
    GravarLog(QStringLiteral("TZUDaTEFAuttarAPI.DoPerguntarCampo( %1, %2, %3, ,%4 )")
                  .arg(tipoCampo)
                  .arg(tamMaximo)
                  .arg(zerosAEsquerda ? QStringLiteral("True") : QStringLiteral("False"), titulo));
    const QString t = titulo.isEmpty() ? m_ultimaMensagem : titulo;
    cancelar = false;
    if (QuandoPerguntarCampo)
        QuandoPerguntarCampo(t, tipoCampo, tamMaximo, zerosAEsquerda, resposta, cancelar);
    // What was typed (a card number, a password) is not logged.
    GravarLog(QStringLiteral("   (%1 caracteres)").arg(resposta.size()));
}

} // namespace kiv::payments::tef::auttar
