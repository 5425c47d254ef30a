/*
 * Prepares the PayKit folder and its ini file, loads the library, resolves its entry points into a
 * table and wraps each library call in logging, fixed-width text arguments and a result check.
 * Inicializar() must succeed before transactions run: it checks the handlers, adjusts the ini,
 * loads the library and sends the terminal's identity. While a call runs, a Transacao guard holds
 * m_emTransacao set, and the dialogue methods at the end pass questions and messages to the
 * handlers only during that time. Sales leave their control number in m_ultimoControle, with -1
 * for none.
 */
#include "payments/tef/paykit/TZUDaTEFPayKitAPI.h"

#include "payments/tef/BibliotecaTef.h"
#include "payments/tef/TZUDaTEFResp.h"
#include "payments/tef/paykit/PayKitLib.h"
#include "platform/text/Digits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace kiv::payments::tef::paykit {

using platform::Decimal;

namespace {

// Left-aligned, filled with blanks and cut to n.
QByteArray pad(const QString& s, int n)
{
    // Latin-1 takes one byte per character, so the result is n bytes wide, as the library's fixed
    // fields need: pad("123", 6) gives "123" and three blanks, while a seven-character text loses
    // its last one.
    return s.left(n).leftJustified(n, QLatin1Char(' ')).toLatin1();
}

// Zero-filled on the left to at least largura digits: num(7, 4) gives "0007". Larger values are
// not cut, so num(12345, 4) is five characters wide and the caller has to keep the value within
// the field.
QString num(int v, int largura)
{
    return QStringLiteral("%1").arg(v, largura, 10, QLatin1Char('0'));
}

// Going through constData() makes the text end at the first NUL instead of at the array's size.
// That drops the unused tail of buffers which are larger than what the library wrote into them.
QString sem(const QByteArray& b)
{
    return QString::fromLatin1(b.constData());
}

QString semBarraFinal(const QString& p)
{
    QString r = p;
    // Stops at one character so that the root folder "/" does not become an empty path.
    while (r.size() > 1 && r.endsWith(QLatin1Char('/')))
        r.chop(1);
    return r;
}

// Ini section from which InicializaDPOS and FinalizaDPOS read the movement's date and closed flag.
const QString kSecaoMovimento = QStringLiteral("Movimento_ZUDa");

} // namespace

// ---------------------------------------------------------------------------------------------------------------
bool ArquivoIni::ler(const QString& arquivo)
{
    // Cleared before the file is opened, so a failed read leaves an empty object, and valor() then
    // answers with its default instead of with lines from an earlier file.
    m_linhas.clear();
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString texto = QString::fromLatin1(f.readAll());
    m_linhas = texto.split(QLatin1Char('\n'));
    for (QString& l : m_linhas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // The final line break yields an empty last element after the split. Without this removal
    // gravar(), which ends each line with a break, would make the file one blank line longer at
    // each read and write.
    while (!m_linhas.isEmpty() && m_linhas.last().isEmpty())
        m_linhas.removeLast();
    return true;
}

bool ArquivoIni::gravar(const QString& arquivo) const
{
    QFile f(arquivo);
    // Truncate makes the written lines replace the file's former content. A caller who wants to
    // keep existing keys has to load them with ler() first.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QString& l : m_linhas)
        f.write(l.toLatin1() + "\r\n");
    return f.flush();
}

namespace {

// Blanks around the line and inside the brackets are ignored, so " [ PIN ] " gives "PIN". The name
// is written only when the line is a section header; otherwise the caller's string stays as it
// was.
bool ehSecao(const QString& l, QString* nome = nullptr)
{
    const QString t = l.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    if (nome)
        *nome = t.mid(1, t.size() - 2).trimmed();
    return true;
}

} // namespace

// Section and key match without regard to case, and the first matching key wins. A missing
// section, a missing key or an empty object gives padrao, whereas a key with nothing after "="
// gives an empty string.
QString ArquivoIni::valor(const QString& secao, const QString& chave, const QString& padrao) const
{
    bool dentro = false;
    for (const QString& l : m_linhas) {
        QString nome;
        if (ehSecao(l, &nome)) {
            dentro = nome.compare(secao, Qt::CaseInsensitive) == 0;
            continue;
        }
        // Requiring igual > 0 skips lines without "=" and lines that begin with it. Only the first
        // "=" separates, so a value may itself contain one.
        const int igual = l.indexOf(QLatin1Char('='));
        if (dentro && igual > 0 && l.left(igual).trimmed().compare(chave, Qt::CaseInsensitive) == 0)
            return l.mid(igual + 1).trimmed();
    }
    return padrao;
}

// Replaces the key's line where it stands, or adds the key to the section, or adds the section at
// the end of the file. Other lines keep their text and order. The change is in memory until
// gravar() is called.
void ArquivoIni::setValor(const QString& secao, const QString& chave, const QString& valor)
{
    const QString linha = chave + QLatin1Char('=') + valor;
    int inicio = -1;
    for (int i = 0; i < m_linhas.size(); ++i) {
        QString nome;
        if (ehSecao(m_linhas.at(i), &nome)) {
            // Once the section is found, the next header ends the search, so with a repeated
            // section name it is the first one that gets changed.
            if (inicio >= 0)
                break;
            if (nome.compare(secao, Qt::CaseInsensitive) == 0)
                inicio = i;
            continue;
        }
    }
    if (inicio < 0) {
        m_linhas << QLatin1Char('[') + secao + QLatin1Char(']') << linha;
        return;
    }
    int fim = inicio + 1;
    for (; fim < m_linhas.size() && !ehSecao(m_linhas.at(fim)); ++fim) {
        const QString& l = m_linhas.at(fim);
        const int igual = l.indexOf(QLatin1Char('='));
        if (igual > 0 && l.left(igual).trimmed().compare(chave, Qt::CaseInsensitive) == 0) {
            m_linhas[fim] = linha;
            return;
        }
    }
    // After the section's last key, before the blank lines that separate it from the next.
    int pos = fim;
    // With the lines "[PIN]", "Ativo=1", "" and "[DIVERSOS]", fim is 3 and pos moves back to 2, so
    // the new key lands right under "Ativo=1". The bound inicio + 1 keeps it below the header when
    // the section is empty.
    while (pos > inicio + 1 && m_linhas.at(pos - 1).trimmed().isEmpty())
        --pos;
    m_linhas.insert(pos, linha);
}

// ---------------------------------------------------------------------------------------------------------------
QString ProtegerJsonCartao(const QString& json)
{
    QJsonParseError e{};
    QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &e);
    // Text that can't be parsed as a JSON object can't be masked field by field, so it is replaced
    // by an empty string; blank input is returned unchanged.
    if (e.error != QJsonParseError::NoError || !doc.isObject())
        return json.trimmed().isEmpty() ? json : QString();
    QJsonObject raiz = doc.object();
    if (!raiz.value(QStringLiteral("LogTransacao")).isObject())
        return json;
    QJsonObject log = raiz.value(QStringLiteral("LogTransacao")).toObject();
    if (log.contains(QStringLiteral("NumeroCartao")))
        log.insert(QStringLiteral("NumeroCartao"), mascararPAN(log.value(QStringLiteral("NumeroCartao")).toString()));
    // These fields are removed outright, not masked. Removing a key that is absent does nothing,
    // so no test is needed.
    for (const char* segredo : {"VencimentoCartao", "CodigoSeguranca", "CVV", "Trilha1", "Trilha2"})
        log.remove(QString::fromLatin1(segredo));
    // toObject() returned a copy, so the changed object has to be put back into the root or the
    // masking would be lost.
    raiz.insert(QStringLiteral("LogTransacao"), log);
    return QString::fromUtf8(QJsonDocument(raiz).toJson(QJsonDocument::Compact));
}

// ---------------------------------------------------------------------------------------------------------------
TZUDaTEFPayKitAPI::TZUDaTEFPayKitAPI() = default;

// Handlers are dropped first so that nothing they captured is called during destruction. m_lib may
// be null here, which delete accepts.
TZUDaTEFPayKitAPI::~TZUDaTEFPayKitAPI()
{
    LimparEventos();
    delete m_lib;
}

TZUDaTEFPayKitAPI& GetTEFPayKitAPI()
{
    // Built at the first call and kept until the program ends, so its address stays valid for the
    // logging callback that captures it in iniciarBiblioteca().
    static TZUDaTEFPayKitAPI api;
    return api;
}

void TZUDaTEFPayKitAPI::LimparEventos()
{
    OnGravarLog = nullptr;
    OnExibeMensagem = nullptr;
    OnTransacaoEmAndamento = nullptr;
    QuandoPerguntarMenu = nullptr;
    QuandoPerguntarCampo = nullptr;
    QuandoExibirQRCode = nullptr;
    QuandoAvaliarTransacaoPendente = nullptr;
}

// Does nothing when no log handler is set, so the other methods call it without a test. With
// traduz, control characters are replaced by their names: a text of "A", byte 2 and "B" is logged
// as "A[STX]B".
void TZUDaTEFPayKitAPI::GravarLog(const QString& linha, bool traduz)
{
    if (!OnGravarLog)
        return;
    QString l = linha;
    if (traduz) {
        // Indexed by character code: entry 2 is STX. The table holds 32 names, which matches the
        // test for codes below 32 in the loop.
        static const char* const nomes[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT", "LF",
                                            "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4",
                                            "NAK", "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS", "US"};
        l.clear();
        for (QChar c : linha)
            if (c.unicode() < 32)
                l += QLatin1Char('[') + QString::fromLatin1(nomes[c.unicode()]) + QLatin1Char(']');
            else
                l += c;
    }
    bool tratado = false;
    // The handler has to be given a flag it can set, but its value is not used afterwards.
    OnGravarLog(l, tratado);
}

// Logs and then throws, so the code after a call with text does not run. A blank message returns
// normally, so a caller that depends on the throw to stop must pass a non-blank one.
void TZUDaTEFPayKitAPI::erro(const QString& mensagem)
{
    if (mensagem.trimmed().isEmpty())
        return;
    GravarLog(QStringLiteral("EZUDaTEFPayKitAPI: ") + mensagem);
    throw EZUDaTEFPayKitAPI(mensagem);
}

// Settings are sent to the library during the start, so changing one later would have no effect on
// it. The setters call this before they assign, which leaves the old value in place when it
// throws.
void TZUDaTEFPayKitAPI::verificarAlteracao(bool diferente)
{
    if (diferente && m_inicializada)
        erro(QStringLiteral("Biblioteca %1 já foi inicializada").arg(QString::fromLatin1(kNomeBiblioteca)));
}

// Zero is the library's success code. Methods that have outputs to clear or a message to take down
// do so before calling this, because it throws.
void TZUDaTEFPayKitAPI::checar(int ret)
{
    if (ret != 0)
        erro(QStringLiteral("Erro retornado: %1").arg(ret));
}

// Accepts the library file, its Bin folder or the installation's base folder, and stores the base
// folder with a trailing slash. Folders must be given with their final slash: without it the last
// segment is taken as a file name and dropped. An empty value returns to the program's folder, see
// pastaBase().
void TZUDaTEFPayKitAPI::setPathPayKit(const QString& v)
{
    if (v == m_path)
        return;
    GravarLog(QStringLiteral("TZUDaTEFPayKitAPI.SetPathPayKit( ") + v + QStringLiteral(" )"));
    verificarAlteracao(true);
    if (v.isEmpty()) {
        m_path.clear();
        return;
    }
    // The library is only ever loaded from a full path: a relative one would depend on the
    // current folder and let any file of that name be loaded.
    if (!QFileInfo(v).isAbsolute())
        erro(QStringLiteral("Pasta do PayKit deve ser um caminho absoluto: %1").arg(v));
    // A file name given by the caller is remembered and handed to bibliotecaNaPasta() as the
    // configured name, here and in LoadLibFunctions(). For a folder it stays empty.
    m_nomeConfigurado = QFileInfo(v).isFile() ? QFileInfo(v).fileName() : QString();
    QString pasta = v.endsWith(QLatin1Char('/')) ? v : QFileInfo(v).absolutePath() + QLatin1Char('/');
    // If the library lies directly in this folder, the folder is Bin itself, and the last four
    // characters, "Bin/", are removed: "/opt/paykit/Bin/" becomes "/opt/paykit/". The check that
    // follows confirms that a Bin folder exists under the result.
    if (!bibliotecaNaPasta(pasta, m_nomeConfigurado, QString::fromLatin1(kNomeBiblioteca)).isEmpty())
        pasta.chop(4);
    if (!QFileInfo(pasta + QStringLiteral("Bin")).isDir())
        erro(QStringLiteral("Subdiretório \"%1\" do PayKit, não encontrado na Pasta: %2").arg(QStringLiteral("Bin"), pasta));
    m_path = pasta;
}

void TZUDaTEFPayKitAPI::setInicializada(bool v)
{
    if (v == m_inicializada)
        return;
    GravarLog(QStringLiteral("TZUDaTEFPayKitAPI.SetInicializada( ") + (v ? QStringLiteral("True") : QStringLiteral("False"))
              + QStringLiteral(" )"));
    v ? Inicializar() : DesInicializar();
}

// Setting the current state again does nothing, so a nested call keeps the outer call's control
// number and message. Going from idle to busy resets the control number to -1; the last message is
// cleared at both changes.
void TZUDaTEFPayKitAPI::setEmTransacao(bool v)
{
    if (v == m_emTransacao)
        return;
    if (v)
        m_ultimoControle = -1;
    m_emTransacao = v;
    m_ultimaMsg.clear();
}

void TZUDaTEFPayKitAPI::setNomeAutomacao(const QString& v)
{
    // Cut to the 20 characters of the library's field before the comparison, so assigning the same
    // long name twice is not taken as a change and does not throw after the start.
    const QString n = v.left(20);
    if (n == m_nomeAutomacao)
        return;
    verificarAlteracao(true);
    m_nomeAutomacao = n;
}

void TZUDaTEFPayKitAPI::setModoDesfazimento(int v)
{
    // Values outside the range are moved to its nearest end, so 5 becomes 1 and -3 becomes 0, and
    // no error is raised.
    const quint8 m = static_cast<quint8>(std::clamp(v, 0, 1));
    if (m == m_modoDesfazimento)
        return;
    verificarAlteracao(true);
    m_modoDesfazimento = m;
}

void TZUDaTEFPayKitAPI::setCNPJEstabelecimento(const QString& v)
{
    // Only the digits are kept, at most 14, so a number typed with dots, slash and dash equals the
    // same number without them. The length is not checked here; iniciarBiblioteca() rejects only
    // an empty one.
    const QString c = platform::digitsOf(v).left(14);
    if (c == m_cnpj)
        return;
    verificarAlteracao(true);
    m_cnpj = c;
}

void TZUDaTEFPayKitAPI::setNumeroEmpresa(int v)
{
    // Negative input becomes 0, which stands for not set: iniciarBiblioteca() then asks the
    // library for company and store by the CNPJ.
    v = std::max(v, 0);
    if (v == m_empresa)
        return;
    verificarAlteracao(true);
    m_empresa = v;
}

void TZUDaTEFPayKitAPI::setNumeroLoja(int v)
{
    v = std::max(v, 0);
    if (v == m_loja)
        return;
    verificarAlteracao(true);
    m_loja = v;
}

void TZUDaTEFPayKitAPI::setNumeroPDV(int v)
{
    // Unlike company and store, 0 is accepted at the start and is sent as "0000". The number also
    // forms the extension of the receipt files read by ObtemComprovanteTransacao().
    v = std::max(v, 0);
    if (v == m_pdv)
        return;
    verificarAlteracao(true);
    m_pdv = v;
}

// Stored as given. When it is blank, iniciarBiblioteca() skips ConfiguraComunicacaoDTEF; otherwise
// the part before the first colon also supplies the host for a certificate address that was left
// blank.
void TZUDaTEFPayKitAPI::setConfiguracaoIpPortaSsl(const QString& v)
{
    if (v == m_ipPortaSsl)
        return;
    verificarAlteracao(true);
    m_ipPortaSsl = v;
}

void TZUDaTEFPayKitAPI::setURLCertificado(const QString& v)
{
    if (v == m_urlCertificado)
        return;
    verificarAlteracao(true);
    m_urlCertificado = v;
}

// Returns a folder ending in "/", which the callers rely on when they append "Bin" or "Cupons"
// directly. Without a configured path it uses PastaPrograma, and then the folder of the running
// application.
QString TZUDaTEFPayKitAPI::pastaBase() const
{
    if (!m_path.isEmpty())
        return m_path;
    const QString programa = PastaPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : PastaPrograma;
    return programa.endsWith(QLatin1Char('/')) ? programa : programa + QLatin1Char('/');
}

// Returns the subfolder with a trailing slash, "/opt/paykit/" and "Bin" giving "/opt/paykit/Bin/".
// With verificarSeExiste a missing folder throws; without it the path is only composed, which
// suits callers that can go on without the folder.
QString TZUDaTEFPayKitAPI::CalcPayKitPath(const QString& subPasta, bool verificarSeExiste)
{
    const QString p = pastaBase();
    if (verificarSeExiste && !QFileInfo(p + subPasta).isDir())
        erro(QStringLiteral("Subdiretório \"%1\" do PayKit, não encontrado na Pasta: %2").arg(subPasta, p));
    return p + subPasta + QLatin1Char('/');
}

QString TZUDaTEFPayKitAPI::pastaBin()
{
    return CalcPayKitPath(QStringLiteral("Bin"), true);
}

// Throws when the ini is missing. During the start ajustarIni() creates the file first, and later
// calls count on it being there.
QString TZUDaTEFPayKitAPI::arquivoIni()
{
    const QString bin = pastaBin();
    const QString ini = bin + QString::fromLatin1(kNomeIni);
    if (!QFileInfo::exists(ini))
        erro(QStringLiteral("Arquivo do PayKit: \"%1\", não encontrado em: %2").arg(QString::fromLatin1(kNomeIni), bin));
    return ini;
}

// Brings the ini in line with the current base folder at each start. A missing file is first
// created with default settings; then, for new and existing files alike, the folder keys are
// rewritten, so an installation that was moved does not keep its old paths. Keys not named here
// stay as they are.
void TZUDaTEFPayKitAPI::ajustarIni()
{
    const QString p = pastaBase();
    const QString bin = pastaBin();
    const QString ini = bin + QString::fromLatin1(kNomeIni);
    if (!QFileInfo::exists(ini)) {
        const QString cupons = semBarraFinal(CalcPayKitPath(QStringLiteral("Cupons"), true));
        const QString interno = semBarraFinal(CalcPayKitPath(QStringLiteral("Interno"), true));
        ArquivoIni novo;
        novo.setValor(QStringLiteral("CONFIG"), QStringLiteral("DIRETORIOBASE"), semBarraFinal(p));
        novo.setValor(QStringLiteral("CONFIG"), QStringLiteral("VERSAODPOS8"), QStringLiteral("0"));
        novo.setValor(QStringLiteral("CONFIG"), QStringLiteral("NIVELDEBUG"), QStringLiteral("10"));
        novo.setValor(QStringLiteral("CONFIG"), QStringLiteral("QTDIRETORIOBASE"), p + QStringLiteral("QtApplication"));
        novo.setValor(QStringLiteral("CONFIG"), QStringLiteral("QTPORTASOCKET"), QStringLiteral("30000"));
        novo.setValor(QStringLiteral("DIRETORIOS"), QStringLiteral("CUPONS"), cupons);
        novo.setValor(QStringLiteral("DIRETORIOS"), QStringLiteral("INTERNO"), interno);
        novo.setValor(QStringLiteral("PIN"), QStringLiteral("ProcurarPinpad"), QStringLiteral("1"));
        novo.setValor(QStringLiteral("PIN"), QStringLiteral("Ativo"), QStringLiteral("1"));
        novo.setValor(QStringLiteral("PIN"), QStringLiteral("TipoBiblioteca"), QStringLiteral("0"));
        novo.setValor(QStringLiteral("PIN"), QStringLiteral("PORTA"), PortaPinPad);
        // The result is not tested at this point because arquivoIni(), called next, throws if the
        // file still does not exist.
        novo.gravar(ini);
    }
    (void)arquivoIni();
    QDir().mkpath(p + QStringLiteral("Cupons"));
    QDir().mkpath(p + QStringLiteral("Interno"));
    ArquivoIni f;
    // Read back in full before the changes, since gravar() replaces the whole file and would
    // otherwise drop keys that were set by hand or by the library.
    f.ler(ini);
    f.setValor(QStringLiteral("CONFIG"), QStringLiteral("DIRETORIOBASE"), semBarraFinal(p));
    f.setValor(QStringLiteral("CONFIG"), QStringLiteral("QTDIRETORIOBASE"), p + QStringLiteral("QtApplication"));
    f.setValor(QStringLiteral("DIRETORIOS"), QStringLiteral("CUPONS"), p + QStringLiteral("Cupons"));
    f.setValor(QStringLiteral("DIRETORIOS"), QStringLiteral("INTERNO"), p + QStringLiteral("Interno"));
    // Written only when a port was configured, so that an empty setting does not erase the port
    // already in the file.
    if (!PortaPinPad.isEmpty())
        f.setValor(QStringLiteral("PIN"), QStringLiteral("PORTA"), PortaPinPad);
    f.setValor(QStringLiteral("DIVERSOS"), QStringLiteral("OtimizacaoMensagemTela"), QStringLiteral("0"));
    if (!f.gravar(ini))
        erro(QStringLiteral("Arquivo do PayKit: \"%1\", não encontrado em: %2").arg(QString::fromLatin1(kNomeIni), pastaBin()));
}

// Loads the library and resolves its whole entry table, or throws. m_lib is set last, so lib()
// does not hand out a half-filled table. A second call while loaded returns at once.
void TZUDaTEFPayKitAPI::LoadLibFunctions()
{
    if (Carregada())
        return;
    const QString bin = pastaBin();
    const QString arquivo = bibliotecaNaPasta(bin, m_nomeConfigurado, QString::fromLatin1(kNomeBiblioteca));
    if (arquivo.isEmpty())
        erro(QStringLiteral("Arquivo do PayKit: \"%1\", não encontrado em: %2")
                 .arg(nomesBiblioteca(QString::fromLatin1(kNomeBiblioteca)).join(QStringLiteral(", ")), bin));
    GravarLog(QStringLiteral("TZUDaTEFPayKitAPI.LoadLibFunctions - ") + arquivo);
    m_biblioteca.setFileName(arquivo);
    if (!m_biblioteca.load())
        erro(QStringLiteral("Erro ao carregar a biblioteca: %1 (%2)").arg(arquivo, m_biblioteca.errorString()));
    // Held by a unique_ptr while it is being filled, because erro() throws from inside the loop
    // and the table would leak otherwise.
    auto l = std::make_unique<PayKitLib>();
    for (int i = 0; i < static_cast<int>(PK::Total); ++i) {
        GravarLog(QStringLiteral("   ") + QString::fromLatin1(kNomesEntradas[i]));
        // The same index picks the name in kNomesEntradas, the slot in the table and the value in
        // PK. The three must keep the same order and length, or a call would reach another
        // function through the wrong signature.
        const QFunctionPointer p = m_biblioteca.resolve(kNomesEntradas[i]);
        if (!p) {
            // Unloaded before the throw, so that a retry starts from a library that is not loaded.
            m_biblioteca.unload();
            erro(QStringLiteral("Erro ao carregar método: %1 da biblioteca: %2")
                     .arg(QString::fromLatin1(kNomesEntradas[i]), arquivo));
        }
        l->f[static_cast<std::size_t>(i)] = p;
    }
    // From here on this object owns the table through a raw pointer; UnLoadLibFunctions() or the
    // destructor deletes it.
    m_lib = l.release();
}

void TZUDaTEFPayKitAPI::UnLoadLibFunctions()
{
    if (!Carregada())
        return;
    GravarLog(QStringLiteral("TZUDaTEFPayKitAPI.UnLoadLibFunctions( ") + m_biblioteca.fileName() + QStringLiteral(" )"));
    // The table goes before the library because its pointers lead into the library's code.
    // Resetting m_lib makes a later call through lib() throw instead of jumping to an unloaded
    // address.
    delete m_lib;
    m_lib = nullptr;
    m_biblioteca.unload();
}

// Access point for the library calls: each method goes through it, so using one before the start
// or after the end gives a readable error, not a null dereference. The reference is valid until
// UnLoadLibFunctions().
const PayKitLib& TZUDaTEFPayKitAPI::lib()
{
    if (!m_lib)
        erro(QStringLiteral("Biblioteca %1 não carregada").arg(QString::fromLatin1(kNomeBiblioteca)));
    return *m_lib;
}

namespace {

// Sets the flag for the call's duration and clears it on every exit; a call made from inside a
// callback (a pending charge confirmed while a sale runs) leaves the outer call's flag set.
struct Transacao {
    // externa is computed in the initialiser list, before the body sets the flag. Read after that,
    // it would be false even for the outermost guard, and the flag would then stay set.
    explicit Transacao(TZUDaTEFPayKitAPI& a) : api(a), externa(!a.EmTransacao()) { api.setEmTransacao(true); }
    ~Transacao()
    {
        if (externa)
            api.setEmTransacao(false);
    }
    TZUDaTEFPayKitAPI& api;
    bool externa;
};

} // namespace

// A second call while started does nothing. The order matters: the handlers are checked before
// anything is touched, the ini is adjusted before the library is loaded, and m_inicializada is set
// only after each step has succeeded, so a failed start leaves the settings open to change and can
// be repeated.
void TZUDaTEFPayKitAPI::Inicializar()
{
    if (m_inicializada)
        return;
    GravarLog(QStringLiteral("TZUDaTEFPayKitAPI.Inicializar"));
    // The library may ask questions during a transaction, so these four handlers must exist before
    // it is loaded. OnGravarLog and QuandoExibirQRCode are tested where they are used and may stay
    // empty.
    const std::pair<bool, const char*> eventos[] = {{static_cast<bool>(OnExibeMensagem), "OnExibeMensagem"},
                                                    {static_cast<bool>(OnTransacaoEmAndamento), "OnTransacaoEmAndamento"},
                                                    {static_cast<bool>(QuandoPerguntarMenu), "QuandoPerguntarMenu"},
                                                    {static_cast<bool>(QuandoPerguntarCampo), "QuandoPerguntarCampo"}};
    for (const auto& [atribuido, nome] : eventos)
        if (!atribuido)
            erro(QStringLiteral("Evento %1 não atribuido").arg(QString::fromLatin1(nome)));
    ajustarIni();
    LoadLibFunctions();
    try {
        iniciarBiblioteca();
    } catch (...) {
        // Not left bound: the next start may name another installation.
        UnLoadLibFunctions();
        throw;
    }
    m_inicializada = true;
    m_ultimoControle = -1;
    m_ultimaMsg.clear();
}

// Sends callbacks, identity, undo mode, CNPJ, company, store and terminal, server address and
// certificate in that order, and stops at the first failure with an exception. Inicializar() then
// unloads the library, so a partly configured one is not kept.
void TZUDaTEFPayKitAPI::iniciarBiblioteca()
{
    // Registered before the first configuration call so that messages the library sends from then
    // on have somewhere to go. The lambda holds this object's address, which therefore has to stay
    // valid while the library is loaded.
    RegistrarCallbacks(*m_lib, [this](const QString& l) { GravarLog(l); });

    const QByteArray nome = pad(m_nomeAutomacao, 20), versao = pad(VersaoAutomacao, 20),
                     capacidades = pad(QStringLiteral("010"), 256);
    GravarLog(QStringLiteral("Lib.IdentificacaoAutomacaoComercial( ") + sem(nome) + QStringLiteral(", ") + sem(versao)
              + QStringLiteral(", ") + sem(capacidades) + QStringLiteral(")"));
    int ret = lib().get<PK_Identificacao>(PK::IdentificacaoAutomacaoComercial)(nome.constData(), versao.constData(),
                                                                               capacidades.constData());
    GravarLog(QStringLiteral("  ret: %1").arg(ret));
    checar(ret);

    GravarLog(QStringLiteral("Lib.ConfiguraModoDesfazimento( %1 )").arg(m_modoDesfazimento));
    ret = lib().get<PK_Inteiro>(PK::ConfiguraModoDesfazimento)(m_modoDesfazimento);
    GravarLog(QStringLiteral("  ret: %1").arg(ret));
    checar(ret);

    if (m_cnpj.trimmed().isEmpty())
        erro(QStringLiteral("CNPJ do Estabelecimento, não informado"));
    const QByteArray cnpj = pad(m_cnpj, 14);
    GravarLog(QStringLiteral("Lib.ConfiguraCNPJEstabelecimento( ") + sem(cnpj) + QStringLiteral(" )"));
    ret = lib().get<PK_Texto>(PK::ConfiguraCNPJEstabelecimento)(cnpj.constData());
    GravarLog(QStringLiteral("  ret: %1").arg(ret));
    checar(ret);

    // One missing number is enough for the query, and a successful answer replaces both. The
    // fields are assigned directly, without the setters. Text that is not a number turns into 0
    // and ends in one of the two errors below.
    if (m_empresa <= 0 || m_loja <= 0) {
        QString empresa, loja;
        if (ObtemDadosEmpresaLojaTEF(m_cnpj, empresa, loja) == 0) {
            m_empresa = std::max(empresa.trimmed().toInt(), 0);
            m_loja = std::max(loja.trimmed().toInt(), 0);
        }
    }
    if (m_empresa <= 0)
        erro(QStringLiteral("Número de Empresa não informado"));
    if (m_loja <= 0)
        erro(QStringLiteral("Número de Loja não informado"));
    // The library gets these numbers as text of four digits: company 12, store 1 and terminal 3 go
    // out as "0012", "0001" and "0003".
    const QByteArray e = num(m_empresa, 4).toLatin1(), lj = num(m_loja, 4).toLatin1(), pdv = num(m_pdv, 4).toLatin1();
    GravarLog(QStringLiteral("Lib.ConfiguraEmpresaLojaPDV( ") + sem(e) + QStringLiteral(", ") + sem(lj)
              + QStringLiteral(", ") + sem(pdv) + QStringLiteral(" )"));
    ret = lib().get<PK_EmpresaLojaPDV>(PK::ConfiguraEmpresaLojaPDV)(e.constData(), lj.constData(), pdv.constData());
    GravarLog(QStringLiteral("  ret: %1").arg(ret));
    checar(ret);

    if (!m_ipPortaSsl.trimmed().isEmpty()) {
        const QByteArray c = m_ipPortaSsl.trimmed().toLatin1();
        GravarLog(QStringLiteral("Lib.ConfiguraComunicacaoDTEF( ") + sem(c) + QStringLiteral(" )"));
        ret = lib().get<PK_Texto>(PK::ConfiguraComunicacaoDTEF)(c.constData());
        GravarLog(QStringLiteral("  ret: %1").arg(ret));
        checar(ret);
    }

    {
        // Opened because messages sent during the certificate download would be ignored by
        // ExibirMensagem() while no transaction is marked. The braces end the mark as soon as the
        // call is over.
        Transacao t(*this);
        QString url = m_urlCertificado.trimmed();
        if (url.isEmpty()) {
            // The certificate service answers on the TEF server's host.
            const QString host = m_ipPortaSsl.trimmed().section(QLatin1Char(':'), 0, 0);
            url = (host.isEmpty() ? QString() : QStringLiteral("https://") + host)
                  + QStringLiteral("/certificados/Gerenciador_Certificado.cgi");
        }
        const QByteArray u = url.toLatin1(), pasta = semBarraFinal(pastaBin()).toLatin1();
        GravarLog(QStringLiteral("Lib.BuscaCertificado( ") + sem(u) + QStringLiteral(", ") + sem(pasta) + QStringLiteral(" )"));
        ret = lib().get<PK_BuscaCertificado>(PK::BuscaCertificado)(u.constData(), pasta.constData());
        GravarLog(QStringLiteral("  ret: %1").arg(ret));
        checar(ret);
    }
}

// Ends the use by unloading the library; no closing function of the library is called. Afterwards
// the setters accept changes again, and Inicializar() loads and configures everything anew.
void TZUDaTEFPayKitAPI::DesInicializar()
{
    if (!m_inicializada)
        return;
    GravarLog(QStringLiteral("TZUDaTEFPayKitAPI.DesInicializar"));
    UnLoadLibFunctions();
    m_inicializada = false;
}

QString TZUDaTEFPayKitAPI::VersaoDPOS()
{
    // Blank-filled space for the library's answer. QByteArray keeps a NUL after its data, so
    // reading it back ends at the array's end even if the library writes no terminator. The result
    // is not trimmed and may keep blanks.
    QByteArray buf(100, ' ');
    GravarLog(QStringLiteral("Lib.VersaoDPOS"));
    (void)lib().get<PK_Buffer>(PK::VersaoDPOS)(buf.data());
    const QString r = sem(buf);
    GravarLog(QStringLiteral("  Result: ") + r);
    return r;
}

// Opens the day's movement unless the ini shows that it was already opened today. The skip also
// applies when today's movement is closed; forcar is the way to open it again.
void TZUDaTEFPayKitAPI::InicializaDPOS(bool forcar)
{
    GravarLog(QStringLiteral("TZUDaTEFPayKitAPI.InicializaDPOS"));
    ArquivoIni ini;
    ini.ler(arquivoIni());
    QDate data;
    bool fechado = false;
    if (!forcar) {
        // A missing or unreadable date gives an invalid QDate, as does forcar, which skips this
        // reading. In both cases the test below fails and the library is called.
        data = QDateTime::fromString(ini.valor(kSecaoMovimento, QStringLiteral("Data")), Qt::ISODate).date();
        fechado = ini.valor(kSecaoMovimento, QStringLiteral("Fechado")).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
                  || ini.valor(kSecaoMovimento, QStringLiteral("Fechado")) == QLatin1String("1");
    }
    if (data.isValid() && data == QDate::currentDate()) {
        GravarLog(fechado ? QStringLiteral("  Movimento estava fechado") : QStringLiteral("  Movimento estava aberto"));
        return;
    }
    Transacao t(*this);
    GravarLog(QStringLiteral("Lib.InicializaDPOS"));
    const int ret = lib().get<PK_Nada>(PK::InicializaDPOS)();
    GravarLog(QStringLiteral("  ret: %1").arg(ret));
    checar(ret);
}

// Closes the movement, and skips the call only if the ini shows it closed with today's date. A
// closed movement from an earlier day is therefore sent to the library again.
void TZUDaTEFPayKitAPI::FinalizaDPOS(bool forcar)
{
    ArquivoIni ini;
    ini.ler(arquivoIni());
    if (!forcar) {
        const QDate data = QDateTime::fromString(ini.valor(kSecaoMovimento, QStringLiteral("Data")), Qt::ISODate).date();
        const QString f = ini.valor(kSecaoMovimento, QStringLiteral("Fechado"));
        const bool fechado = f.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || f == QLatin1String("1");
        if (fechado && data == QDate::currentDate()) {
            GravarLog(QStringLiteral("  Movimento estava fechado"));
            return;
        }
    }
    Transacao t(*this);
    GravarLog(QStringLiteral("Lib.FinalizaDPOS"));
    const int ret = lib().get<PK_Nada>(PK::FinalizaDPOS)();
    GravarLog(QStringLiteral("  ret: %1").arg(ret));
    checar(ret);
}

// dados is both input and output: its text is sent, and the library's answer replaces it. On
// failure it is emptied before the exception, so the caller does not mistake its own request for
// an answer.
void TZUDaTEFPayKitAPI::TransacaoEspecial(int codigo, QString& dados)
{
    Transacao t(*this);
    QByteArray buf = dados.toLatin1();
    // The answer is written over the request, so the buffer is extended with NULs to 1024 bytes: a
    // request of 38 bytes gets 986 more. A request of 1024 bytes or more still gets one NUL as its
    // end.
    buf.append(QByteArray(std::max<qsizetype>(1024 - buf.size(), 1), '\0'));
    GravarLog(QStringLiteral("Lib.TransacaoEspecial( %1, ").arg(codigo) + dados + QStringLiteral(" )"));
    const int ret = lib().get<PK_Especial>(PK::TransacaoEspecial)(codigo, buf.data());
    dados = ret == 0 ? sem(buf).trimmed() : QString();
    // What the customer typed on the pin-pad (a CPF, a phone) stays out of the log.
    GravarLog(QStringLiteral("  ret: %1").arg(ret) + (codigo == 121 ? QString() : QStringLiteral(", Dados: ") + dados));
    checar(ret);
}

// The length is passed beside the text and is counted after the cut to 4096 characters, so the two
// agree. This method has a transaction mark of its own, which ends with it when the caller holds
// none.
void TZUDaTEFPayKitAPI::DefineParametroTransacao(int codigo, const QString& valor)
{
    Transacao t(*this);
    const QByteArray v = valor.left(4096).toLatin1();
    GravarLog(QStringLiteral("Lib.DefineParametroTransacao( %1, ").arg(codigo) + sem(v)
              + QStringLiteral(", %1 )").arg(v.size()));
    const int ret = lib().get<PK_DefineParametro>(PK::DefineParametroTransacao)(codigo, v.constData(),
                                                                                static_cast<int>(v.size()));
    GravarLog(QStringLiteral("  ret: %1").arg(ret));
    checar(ret);
}

void TZUDaTEFPayKitAPI::ExibirMensagemPinPad(const QString& msg, int tempo)
{
    // The request is 38 characters: 32 of message, filled with blanks or cut, and 6 of time. A
    // time of 5000 is sent as "005000".
    QString dados = QString::fromLatin1(pad(msg, 32)) + num(tempo, 6);
    TransacaoEspecial(106, dados);
}

QString TZUDaTEFPayKitAPI::LeIdentificacaoPinPad()
{
    Transacao t(*this);
    // The library fills up to 110 bytes; the NUL added behind them ends the text. The blanks that
    // remain are returned too, since the result is not trimmed.
    QByteArray buf(110, ' ');
    buf.append('\0');
    GravarLog(QStringLiteral("Lib.LeIdentificacaoPinPad"));
    const int ret = lib().get<PK_Buffer>(PK::LeIdentificacaoPinPad)(buf.data());
    const QString r = ret == 0 ? sem(buf) : QString();
    GravarLog(QStringLiteral("  ret: %1, Dados: ").arg(ret) + r);
    checar(ret);
    return r;
}

QString TZUDaTEFPayKitAPI::ObterPortaPinPadINI()
{
    // Composes the path without requiring the folder, so the port can be asked for before the
    // start, and a missing ini gives an empty answer instead of an exception.
    const QString ini = CalcPayKitPath(QStringLiteral("Bin"), false) + QString::fromLatin1(kNomeIni);
    if (!QFileInfo::exists(ini))
        return {};
    ArquivoIni f;
    f.ler(ini);
    return f.valor(QStringLiteral("PIN"), QStringLiteral("PORTA"));
}

// Amount in cents as at least 12 digits without a separator: 12.34 becomes 1234 and then
// "000000001234". A tie goes to the even cent, so 12.345 gives 1234. Longer amounts are not cut.
QString TZUDaTEFPayKitAPI::Valor12(const Decimal& valor)
{
    const Decimal c = (valor * Decimal(100)).round(0, platform::RoundingMode::HalfEven);
    return c.toString().rightJustified(12, QLatin1Char('0'));
}

// Turns the text into m_ultimoControle: "000123" gives 123, while blank or non-numeric text gives
// -1. Callers pass an empty text after a failed call, so an older number does not survive it.
void TZUDaTEFPayKitAPI::atualizarControle(const QString& controle)
{
    bool ok = false;
    const int n = controle.trimmed().toInt(&ok);
    m_ultimoControle = ok && !controle.trimmed().isEmpty() ? n : -1;
}

// Returns the control number, and throws when the library reports an error. The sale methods
// differ: they return an empty text in that case.
QString TZUDaTEFPayKitAPI::TransacaoFuncoesAdministrativas(const Decimal& valor, int cupom, const QString& reservado)
{
    Transacao t(*this);
    const QByteArray v = Valor12(valor).toLatin1(), c = num(cupom, 6).toLatin1(), r = pad(reservado, 128);
    QByteArray controle("000000");
    // Adds 16 NULs after the six zeros, which gives the library 22 bytes to write in and leaves
    // the text terminated when it fills just the six digits.
    controle.append(QByteArray(16, '\0'));
    GravarLog(QStringLiteral("Lib.TransacaoFuncoesAdministrativas( ") + sem(v) + QStringLiteral(", ") + sem(c)
              + QStringLiteral(", ") + sem(r) + QStringLiteral(", ") + sem(controle) + QStringLiteral(" )"));
    const int ret = lib().get<PK_FuncoesAdministrativas>(PK::TransacaoFuncoesAdministrativas)(
        v.constData(), c.constData(), r.constData(), controle.data());
    const QString n = ret == 0 ? sem(controle).trimmed() : QString();
    GravarLog(QStringLiteral("  ret: %1, NumeroControle: ").arg(ret) + n);
    // Placed before the check so that a failed operation leaves -1 behind even though checar()
    // throws.
    atualizarControle(n);
    checar(ret);
    return n;
}

// Shared path of the simple card sales. entrada is a PK value and selects both the logged name and
// the function to call, so it must be an entry with the PK_Venda signature. A refused sale does
// not throw: it returns an empty text and sets m_ultimoControle to -1, so the caller has to test
// the result.
QString TZUDaTEFPayKitAPI::venda(int entrada, const Decimal& valor, int cupom)
{
    // Sent before each sale and outside the sale's own mark. If the library rejects the parameter,
    // this throws and no sale is started.
    DefineParametroTransacao(1029, QStringLiteral("ZUDa"));
    Transacao t(*this);
    const QByteArray v = Valor12(valor).toLatin1(), c = num(cupom, 6).toLatin1();
    QByteArray controle("000000");
    controle.append(QByteArray(16, '\0'));
    const PK e = static_cast<PK>(entrada);
    GravarLog(QStringLiteral("Lib.") + QString::fromLatin1(kNomesEntradas[entrada]) + QStringLiteral("( ") + sem(v)
              + QStringLiteral(", ") + sem(c) + QStringLiteral(", ") + sem(controle) + QStringLiteral(" )"));
    const int ret = lib().get<PK_Venda>(e)(v.constData(), c.constData(), controle.data());
    const QString n = ret == 0 ? sem(controle).trimmed() : QString();
    GravarLog(QStringLiteral("  ret: %1, NumeroControle: ").arg(ret) + n);
    atualizarControle(n);
    return n;
}

// This sale and the debit, voucher and frota ones below differ only in the library entry they
// choose; amount, receipt number and result follow the rules of venda().
QString TZUDaTEFPayKitAPI::TransacaoCartaoCredito(const Decimal& valor, int cupom)
{
    return venda(static_cast<int>(PK::TransacaoCartaoCredito), valor, cupom);
}

QString TZUDaTEFPayKitAPI::TransacaoCartaoDebito(const Decimal& valor, int cupom)
{
    return venda(static_cast<int>(PK::TransacaoCartaoDebito), valor, cupom);
}

QString TZUDaTEFPayKitAPI::TransacaoCartaoVoucher(const Decimal& valor, int cupom)
{
    return venda(static_cast<int>(PK::TransacaoCartaoVoucher), valor, cupom);
}

QString TZUDaTEFPayKitAPI::TransacaoCartaoFrota(const Decimal& valor, int cupom)
{
    return venda(static_cast<int>(PK::TransacaoCartaoFrota), valor, cupom);
}

// Follows the rules of venda(), with a parameter text in addition and with the QR code taken off
// the screen however the call ends. A refused payment returns an empty text.
QString TZUDaTEFPayKitAPI::TransacaoQRCode(const Decimal& valor, int cupom, const QString& parametros)
{
    DefineParametroTransacao(1029, QStringLiteral("ZUDa"));
    QString n;
    {
        Transacao t(*this);
        const QByteArray v = Valor12(valor).toLatin1(), c = num(cupom, 6).toLatin1(), p = parametros.trimmed().toLatin1();
        QByteArray controle("000000");
        controle.append(QByteArray(16, '\0'));
        GravarLog(QStringLiteral("Lib.TransacaoQRCode( ") + sem(v) + QStringLiteral(", ") + sem(c) + QStringLiteral(", ")
                  + sem(controle) + QStringLiteral(", ") + sem(p) + QStringLiteral(" )"));
        int ret = -1;
        try {
            ret = lib().get<PK_VendaQRCode>(PK::TransacaoQRCode)(v.constData(), c.constData(), controle.data(),
                                                                  p.constData());
        } catch (...) {
            // An empty text tells the handler to remove the code. It has to be sent here, inside
            // the block, because ExibirQRCode() ignores calls once the transaction mark is gone.
            ExibirQRCode(QString());
            throw;
        }
        n = ret == 0 ? sem(controle).trimmed() : QString();
        GravarLog(QStringLiteral("  ret: %1, NumeroControle: ").arg(ret) + n);
        ExibirQRCode(QString());
    }
    atualizarControle(n);
    return n;
}

// Sends operation type, instalments and fees with the sale, so the fields have fixed widths: three
// characters for the type, two digits for the instalments and 12 for each amount. Like venda(), it
// returns an empty text when the sale is refused.
QString TZUDaTEFPayKitAPI::TransacaoCartaoCreditoCompleta(const Decimal& valor, int cupom, const QString& tipoOperacao,
                                                          int parcelas, const Decimal& valorParcela,
                                                          const Decimal& taxaServico, bool permiteAlteracao,
                                                          const QString& reservado)
{
    DefineParametroTransacao(1029, QStringLiteral("ZUDa"));
    Transacao t(*this);
    // A blank reserved field is replaced by "0000" and then filled to 148 characters. Zero or
    // negative instalments are raised to 1, sent as "01".
    const QString res = reservado.trimmed().isEmpty() ? QStringLiteral("0000") : reservado.trimmed();
    const QByteArray v = Valor12(valor).toLatin1(), c = num(cupom, 6).toLatin1(), op = pad(tipoOperacao, 3),
                     pa = num(std::max(parcelas, 1), 2).toLatin1(), vp = Valor12(valorParcela).toLatin1(),
                     tx = Valor12(taxaServico).toLatin1(), alt = permiteAlteracao ? "S" : "N", r = pad(res, 148);
    QByteArray controle("000000");
    controle.append(QByteArray(16, '\0'));
    GravarLog(QStringLiteral("Lib.TransacaoCartaoCreditoCompleta( ")
              + QStringList{sem(v), sem(c), sem(controle), sem(op), sem(pa), sem(vp), sem(tx), sem(alt), sem(r)}.join(
                  QStringLiteral(", "))
              + QStringLiteral(" )"));
    const int ret = lib().get<PK_CreditoCompleta>(PK::TransacaoCartaoCreditoCompleta)(
        v.constData(), c.constData(), controle.data(), op.constData(), pa.constData(), vp.constData(), tx.constData(),
        alt.constData(), r.constData());
    const QString n = ret == 0 ? sem(controle).trimmed() : QString();
    GravarLog(QStringLiteral("  ret: %1, NumeroControle: ").arg(ret) + n);
    atualizarControle(n);
    return n;
}

// Debit counterpart of the full credit sale, with a sequence number and a debit date added.
// Instalments and sequence start at 1. An invalid date is sent as eight zeros, a valid one as day,
// month and year in eight digits. Refusal gives an empty text.
QString TZUDaTEFPayKitAPI::TransacaoCartaoDebitoCompleta(const Decimal& valor, int cupom, const QString& tipoOperacao,
                                                         int parcelas, int sequencia, const QDate& dataDebito,
                                                         const Decimal& valorParcela, const Decimal& taxaServico,
                                                         bool permiteAlteracao, const QString&)
{
    DefineParametroTransacao(1029, QStringLiteral("ZUDa"));
    Transacao t(*this);
    const QByteArray v = Valor12(valor).toLatin1(), c = num(cupom, 6).toLatin1(), op = pad(tipoOperacao, 3),
                     pa = num(std::max(parcelas, 1), 2).toLatin1(), sq = num(std::max(sequencia, 1), 2).toLatin1(),
                     dt = dataDebito.isValid() ? dataDebito.toString(QStringLiteral("ddMMyyyy")).toLatin1()
                                               : QByteArray("00000000"),
                     vp = Valor12(valorParcela).toLatin1(), tx = Valor12(taxaServico).toLatin1(),
                     alt = permiteAlteracao ? "S" : "N", r = pad(QStringLiteral("0000"), 148);
    QByteArray controle("000000");
    controle.append(QByteArray(16, '\0'));
    GravarLog(QStringLiteral("Lib.TransacaoCartaoDebitoCompleta( ")
              + QStringList{sem(v), sem(c), sem(controle), sem(op), sem(pa), sem(sq), sem(dt), sem(vp), sem(tx), sem(alt),
                            sem(r)}
                    .join(QStringLiteral(", "))
              + QStringLiteral(" )"));
    const int ret = lib().get<PK_DebitoCompleta>(PK::TransacaoCartaoDebitoCompleta)(
        v.constData(), c.constData(), controle.data(), op.constData(), pa.constData(), sq.constData(), dt.constData(),
        vp.constData(), tx.constData(), alt.constData(), r.constData());
    const QString n = ret == 0 ? sem(controle).trimmed() : QString();
    GravarLog(QStringLiteral("  ret: %1, NumeroControle: ").arg(ret) + n);
    atualizarControle(n);
    return n;
}

// Returns the library's JSON as received. Only the logged copy goes through ProtegerJsonCartao(),
// so a caller that logs or stores the result has to mask it first. No error code exists here; a
// null answer gives an empty text.
QString TZUDaTEFPayKitAPI::ObtemLogTransacaoJson(const QString& numeroControle)
{
    const QByteArray n = numeroControle.trimmed().toLatin1();
    GravarLog(QStringLiteral("Lib.ObtemLogTransacaoJson( ") + sem(n) + QStringLiteral(" )"));
    const char* r = lib().get<PK_LogJson>(PK::ObtemLogTransacaoJson)(n.constData());
    // Copied at once, so the result does not depend on how long the library keeps its own text.
    const QString json = r ? QString::fromLatin1(r) : QString();
    // The library's log holds the full card number and expiry: only the masked form is logged.
    GravarLog(QStringLiteral("  json: ") + ProtegerJsonCartao(json));
    return json;
}

// Reads a receipt from the Cupons folder. Control number 123 on terminal 1 is looked up as
// "000123.001", and its short form as "R000123.001". An invalid number or an unreadable file gives
// an empty text, while a missing Cupons folder throws.
QString TZUDaTEFPayKitAPI::ObtemComprovanteTransacao(const QString& numeroControle, bool resumida)
{
    GravarLog(QStringLiteral("TZUDaTEFPayKitAPI.ObtemComprovanteTransacao( ") + numeroControle + QStringLiteral(" )"));
    bool ok = false;
    const int n = numeroControle.trimmed().toInt(&ok);
    if (!ok || n <= 0)
        return {};
    const QString pasta = CalcPayKitPath(QStringLiteral("Cupons"), true);
    QString completo, reduzido;
    // 999999 stands for the last receipt, whatever its number. TransacaoReimpressaoCupom() leaves
    // this value in m_ultimoControle, and the file is the same for both forms.
    if (n == 999999) {
        completo = reduzido = pasta + QStringLiteral("ULTIMO.PRN");
    } else {
        const QString nome = num(n, 6) + QLatin1Char('.') + num(m_pdv, 3);
        completo = pasta + nome;
        reduzido = pasta + QLatin1Char('R') + nome;
    }
    QString arquivo = completo;
    // The short form is used when asked for and present, and otherwise the full one. A request for
    // the full form falls back to the short one only when the full file is missing.
    if (resumida && QFileInfo::exists(reduzido))
        arquivo = reduzido;
    else if (!resumida && !QFileInfo::exists(completo) && QFileInfo::exists(reduzido))
        arquivo = reduzido;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString texto = QString::fromLatin1(f.readAll());
    GravarLog(texto);
    return texto;
}

// The reprint returns no control number, so after success m_ultimoControle is set to the marker by
// which ObtemComprovanteTransacao() finds the last receipt. On an error checar() throws before
// that happens.
void TZUDaTEFPayKitAPI::TransacaoReimpressaoCupom()
{
    int ret = 0;
    {
        Transacao t(*this);
        GravarLog(QStringLiteral("Lib.TransacaoReimpressaoCupom()"));
        try {
            ret = lib().get<PK_Nada>(PK::TransacaoReimpressaoCupom)();
        } catch (...) {
            // Clears the message left on the terminal's display. It must be sent while the guard
            // is alive, or ExibirMensagem() would ignore it; the inner block exists for that
            // reason.
            ExibirMensagem(QString(), TZUDaTEFPayKitTipoMensagem::msgTerminal, -1);
            throw;
        }
        GravarLog(QStringLiteral("  ret: %1").arg(ret));
        ExibirMensagem(QString(), TZUDaTEFPayKitTipoMensagem::msgTerminal, -1);
    }
    checar(ret);
    m_ultimoControle = 999999;
}

// The summary gets a control number as a sale does, so its text can then be fetched with
// ObtemComprovanteTransacao(). Unlike a sale, a failure throws.
QString TZUDaTEFPayKitAPI::TransacaoResumoVendas()
{
    Transacao t(*this);
    QByteArray controle("000000");
    controle.append(QByteArray(16, '\0'));
    GravarLog(QStringLiteral("Lib.TransacaoResumoVendas()"));
    const int ret = lib().get<PK_Buffer>(PK::TransacaoResumoVendas)(controle.data());
    const QString n = ret == 0 ? sem(controle).trimmed() : QString();
    GravarLog(QStringLiteral("  ret: %1, NumeroControle: ").arg(ret) + n);
    atualizarControle(n);
    checar(ret);
    return n;
}

// Returns the library's code and does not throw on a refusal, so the caller must look at it;
// DesfazerTransacao() behaves the same way. The number is fitted to six characters with blanks,
// not zeros. Called from within a callback, it leaves the running sale's mark in place.
int TZUDaTEFPayKitAPI::ConfirmarTransacao(const QString& numeroControle)
{
    Transacao t(*this);
    const QByteArray n = pad(numeroControle.trimmed(), 6);
    GravarLog(QStringLiteral("Lib.ConfirmaCartao( ") + sem(n) + QStringLiteral(" )"));
    const int ret = lib().get<PK_Controle>(PK::ConfirmaCartao)(n.constData());
    GravarLog(QStringLiteral("  ret: %1").arg(ret));
    return ret;
}

int TZUDaTEFPayKitAPI::DesfazerTransacao(const QString& numeroControle)
{
    Transacao t(*this);
    const QByteArray n = pad(numeroControle.trimmed(), 6);
    GravarLog(QStringLiteral("Lib.DesfazCartao( ") + sem(n) + QStringLiteral(" )"));
    const int ret = lib().get<PK_Controle>(PK::DesfazCartao)(n.constData());
    GravarLog(QStringLiteral("  ret: %1").arg(ret));
    return ret;
}

// Throws on a refusal, in contrast to confirming and undoing, so a normal return means that the
// library accepted the cancellation.
void TZUDaTEFPayKitAPI::CancelarTransacao(const QString& numeroControle)
{
    Transacao t(*this);
    const QByteArray n = pad(numeroControle.trimmed(), 6);
    GravarLog(QStringLiteral("Lib.TransacaoCancelamentoPagamento( ") + sem(n) + QStringLiteral(" )"));
    const int ret = lib().get<PK_Controle>(PK::TransacaoCancelamentoPagamento)(n.constData());
    GravarLog(QStringLiteral("  ret: %1").arg(ret));
    checar(ret);
}

void TZUDaTEFPayKitAPI::FinalizarTransacao()
{
    Transacao t(*this);
    GravarLog(QStringLiteral("Lib.FinalizaTransacao"));
    const int ret = lib().get<PK_Nada>(PK::FinalizaTransacao)();
    GravarLog(QStringLiteral("  ret: %1").arg(ret));
    checar(ret);
}

// Company, store and terminal given as 0 are replaced by the configured ones. Both output texts
// are overwritten in each case, and are empty when the call fails and throws.
void TZUDaTEFPayKitAPI::ConsultaTransacao(const QDate& data, int nsu, QString& resposta, QString& mensagemErro,
                                          int empresa, int loja, int pdv)
{
    Transacao t(*this);
    if (empresa == 0)
        empresa = m_empresa;
    if (loja == 0)
        loja = m_loja;
    if (pdv == 0)
        pdv = m_pdv;
    // With a valid date the query has 102 characters: 8 of date, 6 of NSU and 88 blanks. The reply
    // buffer below has the same width, plus its terminator.
    const QByteArray e = num(empresa, 4).toLatin1(), l = num(loja, 4).toLatin1(), p = num(pdv, 4).toLatin1(),
                     q = (data.toString(QStringLiteral("yyyyMMdd")) + num(nsu, 6) + QString(88, QLatin1Char(' '))).toLatin1();
    QByteArray r(102, ' '), m(64, ' ');
    r.append('\0');
    m.append('\0');
    GravarLog(QStringLiteral("Lib.ConsultaTransacao( ") + QStringList{sem(e), sem(l), sem(p), sem(q)}.join(QStringLiteral(", "))
              + QStringLiteral(" )"));
    const int ret = lib().get<PK_ConsultaTransacao>(PK::ConsultaTransacao)(e.constData(), l.constData(), p.constData(),
                                                                           q.constData(), r.data(), m.data());
    resposta = ret == 0 ? sem(r).trimmed() : QString();
    mensagemErro = ret == 0 ? sem(m).trimmed() : QString();
    GravarLog(QStringLiteral("  ret: %1, Resp: ").arg(ret) + resposta + QStringLiteral(", Msg: ") + mensagemErro);
    checar(ret);
}

void TZUDaTEFPayKitAPI::ForcaAtualizacaoTabelasPinpad()
{
    Transacao t(*this);
    GravarLog(QStringLiteral("Lib.ForcaAtualizacaoTabelasPinpad"));
    const int ret = lib().get<PK_Nada>(PK::ForcaAtualizacaoTabelasPinpad)();
    GravarLog(QStringLiteral("  ret: %1").arg(ret));
    checar(ret);
}

void TZUDaTEFPayKitAPI::ExibeImagemPinPadPayKit(const QString& arquivo)
{
    const QString a = arquivo.trimmed();
    // Checked before the library is called, so a wrong path gives an error that names the file
    // instead of a bare code.
    if (!QFileInfo(a).isFile())
        erro(QStringLiteral("Imagem %1 não encontrada").arg(a));
    Transacao t(*this);
    // File paths use the system's file name encoding, unlike the other texts here, which go out as
    // Latin-1.
    const QByteArray b = QFile::encodeName(a);
    GravarLog(QStringLiteral("Lib.ExibeImagemPinPadPayKit( ") + a + QStringLiteral(" )"));
    const int ret = lib().get<PK_Texto>(PK::ExibeImagemPinPadPayKit)(b.constData());
    GravarLog(QStringLiteral("  ret: %1").arg(ret));
    checar(ret);
}

void TZUDaTEFPayKitAPI::ApagaImagemPinPadPayKit(const QString& nome)
{
    Transacao t(*this);
    const QByteArray b = nome.trimmed().toLatin1();
    GravarLog(QStringLiteral("Lib.ApagaImagemPinPadPayKit( ") + sem(b) + QStringLiteral(" )"));
    const int ret = lib().get<PK_Texto>(PK::ApagaImagemPinPadPayKit)(b.constData());
    GravarLog(QStringLiteral("  ret: %1").arg(ret));
    checar(ret);
}

// Runs during the start, before m_inicializada is set, and needs only the loaded library. It
// returns the code without throwing, and empresa and loja keep the caller's values when it is not
// zero.
int TZUDaTEFPayKitAPI::ObtemDadosEmpresaLojaTEF(const QString& cnpj, QString& empresa, QString& loja)
{
    Transacao t(*this);
    // Filled with zeros on the left to 14 digits, so a CNPJ that lost its leading zeros is still
    // sent at full width.
    const QByteArray c = platform::digitsOf(cnpj).left(14).rightJustified(14, QLatin1Char('0')).toLatin1();
    QByteArray e(5, ' '), l(5, ' ');
    e.append('\0');
    l.append('\0');
    GravarLog(QStringLiteral("Lib.ObtemDadosEmpresaLojaTEF( ") + sem(c) + QStringLiteral(" )"));
    const int ret = lib().get<PK_DadosEmpresaLoja>(PK::ObtemDadosEmpresaLojaTEF)(c.constData(), e.data(), l.data());
    if (ret == 0) {
        empresa = sem(e);
        loja = sem(l);
    }
    GravarLog(QStringLiteral("  ret: %1, Empresa:").arg(ret) + empresa + QStringLiteral(", Loja:") + loja);
    return ret;
}

// ---------------------------------------------------------------------------------------------------------------
void TZUDaTEFPayKitAPI::ExibirMensagem(const QString& mensagem, TZUDaTEFPayKitTipoMensagem tipo, int ms)
{
    if (!m_emTransacao) {
        GravarLog(QStringLiteral("  Sem Transacao"));
        return;
    }
    if (OnExibeMensagem)
        OnExibeMensagem(mensagem, tipo, ms);
    if (ms < 0)
        m_ultimaMsg = mensagem;
    else
        m_ultimaMsg.clear();
}

// item is left as it was when no transaction runs or no handler is set, so the caller has to give
// it a meaningful value beforehand.
void TZUDaTEFPayKitAPI::PerguntarMenu(const QString& titulo, const QStringList& opcoes, int& item)
{
    if (!m_emTransacao) {
        GravarLog(QStringLiteral("  Sem Transacao"));
        return;
    }
    GravarLog(QStringLiteral("TZUDaTEFPayKitAPI.PerguntarMenu( ") + titulo + QStringLiteral(" )"));
    if (QuandoPerguntarMenu)
        QuandoPerguntarMenu(titulo, opcoes, item);
}

void TZUDaTEFPayKitAPI::PerguntarCampo(const TZUDaTEFPayKitDefinicaoCampo& definicao, QString& resposta, int& acao)
{
    if (!m_emTransacao) {
        GravarLog(QStringLiteral("  Sem Transacao"));
        return;
    }
    GravarLog(QStringLiteral("TZUDaTEFPayKitAPI.PerguntarCampo( ") + definicao.TituloPergunta + QStringLiteral(" )"));
    acao = 0;
    if (QuandoPerguntarCampo)
        QuandoPerguntarCampo(definicao, resposta, acao);
    // Whatever the handler sets is reduced to the two values -1 and 0: 3 becomes 0 and -7 becomes
    // -1. Outside a transaction the method returns earlier and leaves acao untouched.
    acao = std::clamp(acao, -1, 0);
}

// Returns true to go on and false to stop, the reverse of the handler's cancelar flag. Without a
// handler the operation goes on; outside a transaction the answer is false.
bool TZUDaTEFPayKitAPI::TransacaoEmAndamento(TZUDaTEFPayKitEstadoOperacao estado)
{
    if (!m_emTransacao) {
        GravarLog(QStringLiteral("  Sem Transacao"));
        return false;
    }
    bool cancelar = false;
    if (OnTransacaoEmAndamento)
        OnTransacaoEmAndamento(estado, cancelar);
    return !cancelar;
}

// An empty text takes the code off the screen, as TransacaoQRCode() does at its end. The handler
// is optional; without one the call is only logged.
void TZUDaTEFPayKitAPI::ExibirQRCode(const QString& dados)
{
    if (!m_emTransacao) {
        GravarLog(QStringLiteral("  Sem Transacao"));
        return;
    }
    GravarLog(QStringLiteral("TZUDaTEFPayKitAPI.ExibirQRCode( ") + dados + QStringLiteral(" )"));
    if (QuandoExibirQRCode)
        QuandoExibirQRCode(dados);
}

} // namespace kiv::payments::tef::paykit
