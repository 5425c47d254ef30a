// Card sales through the TEF component with the SiTef client and the stand-in library: loading,
// the library's configuration, the command dialogue answered through the operator events, the
// numbered response, cancellation, pending transactions and a program stopped mid-sale.
#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/clisitef/TZUDaTEFAPIClassCliSiTef.h"
#include "payments/tef/clisitef/TZUDaTEFRespCliSiTef.h"
#include "payments/tef/tests/ImprimeQString.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibrary>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace kiv::payments::tef;
using namespace kiv::payments::tef::clisitef;
using kiv::platform::Decimal;

namespace {

// Tests search the log and the work folder for this number, so it is fed in whole through the
// result fields. Its masked form, 411111******1111, is the one expected to be found.
const char* const kPAN = "4111111111111111";
// The answer typed as the manager's password. It has eight characters, the upper limit of the
// scripted prompt, and mixes in letters, so contem() reports it wherever it occurs.
const char* const kSenha = "S3cr3t99";

// The stand-in library copied into a program folder under the vendor's file name.
struct Biblioteca {
    // The expectations here record a failure but do not stop construction, so the steps after a
    // failed copy or load still run.
    explicit Biblioteca(const char* origem = KIV_FAKE_CLISITEF)
    {
        arquivo = dir.filePath(QString::fromLatin1(kArquivoCliSiTef));
        // QFile::copy does not overwrite an existing file. Each Biblioteca has a temporary folder
        // of its own, so the target name is free.
        EXPECT_TRUE(QFile::copy(QString::fromLocal8Bit(origem), arquivo));
        controle.setFileName(arquivo);
        // Kept mapped for the whole run: a later copy may reuse the file's inode, and the system
        // then hands back this same loaded library.
        controle.setLoadHints(QLibrary::PreventUnloadHint);
        EXPECT_TRUE(controle.load()) << controle.errorString().toStdString();
        // resolve() returns an untyped address, and the casts are the sole place where the
        // signatures are stated. They must match the exported functions exactly, since neither
        // compiler nor loader checks them. A symbol that is not exported gives null.
        limpar = reinterpret_cast<void (*)()>(controle.resolve("FakeSiTef_Limpar"));
        limparChamadas = reinterpret_cast<void (*)()>(controle.resolve("FakeSiTef_LimparChamadas"));
        chamadas = reinterpret_cast<const char* (*)()>(controle.resolve("FakeSiTef_Chamadas"));
        retorno = reinterpret_cast<void (*)(const char*, int)>(controle.resolve("FakeSiTef_Retorno"));
        texto = reinterpret_cast<void (*)(const char*, const char*)>(controle.resolve("FakeSiTef_Texto"));
        passo = reinterpret_cast<void (*)(int, int, int, int, short, short, const char*)>(
            controle.resolve("FakeSiTef_Passo"));
        final_ = reinterpret_cast<void (*)(int, int)>(controle.resolve("FakeSiTef_Final"));
        // The library stays mapped between tests, so a script or call record from an earlier
        // Biblioteca may still be in it. Clearing it here gives each test a blank start.
        if (limpar)
            limpar();
    }
    // Ends with a slash, so callers append a file or folder name directly.
    QString pasta() const { return dir.path() + QLatin1Char('/'); }
    // Returns a copy of the record, a run of entries such as "KeepAlive();". A copy taken before
    // limparChamadas() keeps its contents, which is why tests hold it in a local variable.
    QString lidas() const { return QString::fromLatin1(chamadas()); }
    // A command of the continued calls of function `funcao`.
    void cmd(int funcao, int comando, int tipoCampo, const char* t = "", short mi = 0, short ma = 0)
    {
        // 10000 is the return value that keeps the dialogue going; the log shows it as "Ret:
        // 10000" beside the next command. The value that ends the dialogue is set separately with
        // final_. Mind the order: the two lengths come before the text here, but after it in
        // cmd().
        passo(funcao, 10000, comando, tipoCampo, mi, ma, t);
    }
    // The result fields of an approved charge.
    void aprovar(int funcao, const char* nsu = "000123")
    {
        // Command 0 hands over a result field without asking the operator anything. The card
        // number arrives under two fields, 2021 and 193, so both routes have to be masked before
        // anything is written.
        cmd(funcao, 0, 2021, kPAN);
        cmd(funcao, 0, 193, kPAN);
        cmd(funcao, 0, 194, "1230");
        cmd(funcao, 0, 100, "020000");
        cmd(funcao, 0, 134, nsu);
        cmd(funcao, 0, 156, "REDE");
        cmd(funcao, 0, 135, "AUT77");
        cmd(funcao, 0, 105, "20261228101500");
        // The bare line feed matters: the receipt must come out as two separate lines.
        cmd(funcao, 0, 121, "COMPROVANTE\nLINHA 2");
        cmd(funcao, 0, 133, "NSU-TEF-1");
    }

    // Removed with its contents when the Biblioteca is destroyed. A test that simulates a restart
    // therefore keeps one Biblioteca and creates several Caixa objects on it, so that files left
    // by the first are found by the next.
    QTemporaryDir dir;
    QString arquivo;
    QLibrary controle;
    void (*limpar)() = nullptr;
    void (*limparChamadas)() = nullptr;
    const char* (*chamadas)() = nullptr;
    // Sets what the named entry point returns. The value holds until it is set again, so tests put
    // the normal one back (10000 for a start, 0 for the configuration) before expecting success.
    void (*retorno)(const char*, int) = nullptr;
    // Sets the text that the named entry point hands back in its output buffer.
    void (*texto)(const char*, const char*) = nullptr;
    void (*passo)(int, int, int, int, short, short, const char*) = nullptr;
    // Sets the value that ends the dialogue of a function. For example, final_(0, 5) makes a
    // function 0 sale end as declined with code 5, while 0 ends it normally.
    void (*final_)(int, int) = nullptr;
};

// The program's TEF component set up for SiTef, with scripted operator answers.
struct Caixa {
    // The event handlers set below capture this, so a Caixa must stay where it was built and must
    // not be copied or moved.
    explicit Caixa(Biblioteca& biblioteca, bool confirmarAutomaticamente = true) : b(biblioteca), tef(b.pasta())
    {
        tef.setModelo(TZUDaTEFAPITipo::tefApiCliSiTEF);
        tef.setPathDLL(b.arquivo);
        // Transactions are stored in this subfolder, while the log lies one level up. Searching
        // pasta() covers both; searching pasta() + "tef" covers the stored transactions alone.
        tef.setDiretorioTrabalho(b.pasta() + QStringLiteral("tef"));
        tef.ArqLOG = b.pasta() + QStringLiteral("tef.log");
        tef.ConfirmarTransacaoAutomaticamente = confirmarAutomaticamente;
        tef.QuandoFinalizarOperacao = [this](TZUDaTEFResp& r) { finalizadas << r.Sucesso; };
        tef.QuandoExibirMensagem = [this](const QString& m, TZUDaTEFAPITela tela, int ms) {
            // Flattens a message to "screen|milliseconds|text", so one string comparison checks
            // all three. "1|5000|LEIA O QR" is a five second message on screen 1, and "0|-1|" is
            // the empty text that clears the displays.
            mensagens << QStringLiteral("%1|%2|%3").arg(static_cast<int>(tela)).arg(ms).arg(m);
        };
        tef.QuandoPerguntarMenu = [this](const QString& titulo, const QStringList& opcoes, int& item) {
            menus << titulo + QLatin1Char(':') + opcoes.join(QLatin1Char(','));
            // The answer is the position in the list, not the option's own code. -1 cancels and -2
            // goes back. With no scripted choice left, the first option is taken.
            item = escolhas.isEmpty() ? 0 : escolhas.takeFirst();
        };
        tef.QuandoPerguntarCampo = [this](const TZUDaTEFAPIDefinicaoCampo& d, QString& r, bool&, bool& cancelado) {
            campos << d;
            r = respostas.isEmpty() ? QString() : respostas.takeFirst();
            // "<cancela>" is a marker of these tests for an operator who abandons the entry. The
            // unnamed bool is left as the component passed it.
            cancelado = r == QLatin1String("<cancela>");
            // Thrown after the field has been recorded and answered, so a test can break off a
            // dialogue in the middle and still see what was asked.
            if (erroNoCampo)
                throw EZUDaTEFErro(QStringLiteral("parou"));
        };
        tef.QuandoExibirQRCode = [this](const QString& dados) { qrcodes << dados; };
        // The component asks this about a transaction left unsettled. A document listed in
        // vendasGravadas gets its charge confirmed; one that is not listed gets it undone.
        tef.QuandoVerificarVendaGravada = [this](const QString& documento) { return vendasGravadas.contains(documento); };
    }
    // The cast relies on the model chosen in the constructor; choosing another model afterwards
    // would make it invalid.
    TZUDaTEFAPIClassCliSiTef& cliente() { return static_cast<TZUDaTEFAPIClassCliSiTef&>(tef.TEF()); }
    // Discards the calls and messages of the start-up, so that positions counted later begin with
    // the operation under test. Tests that examine the start-up itself call tef.Inicializar()
    // directly.
    void iniciar()
    {
        tef.Inicializar();
        b.limparChamadas();
        mensagens.clear();
    }
    // With the default arguments the sale runs as function 0, so its script must be written for
    // function 0. A sale by credit card alone runs as function 3 and needs its commands there.
    // Invalid input, such as a zero amount, throws instead of returning false.
    bool pagar(const char* venda, const char* valor = "10.50", const TZUDaTEFTiposCartao& cartoes = {},
               TZUDaTEFModalidadeFinanciamento fin = TZUDaTEFModalidadeFinanciamento::tefmfNaoDefinido,
               TZUDaTEFModalidadePagamento modalidade = TZUDaTEFModalidadePagamento::tefmpCartao,
               const QString& adicionais = {})
    {
        return tef.EfetuarPagamento(QString::fromLatin1(venda), Decimal::parse(QString::fromLatin1(valor)), modalidade,
                                    cartoes, fin, 0, {}, adicionais);
    }
    QString log() const
    {
        // A log that cannot be opened reads as empty, so a test looking for a line in it fails
        // rather than crashes.
        QFile f(b.pasta() + QStringLiteral("tef.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // Must be declared before tef: members are initialised in declaration order, and the
    // initialiser of tef calls b.pasta().
    Biblioteca& b;
    TZUDaTEFAPI tef;
    QList<bool> finalizadas;
    QStringList mensagens, menus, respostas, qrcodes, vendasGravadas;
    QList<TZUDaTEFAPIDefinicaoCampo> campos;
    QList<int> escolhas;
    // When set, the field event throws EZUDaTEFErro with the text "parou".
    bool erroNoCampo = false;
};

// A number counts only as a number of its own: the digits of a time stamp ("20261230…") do not hold an
// expiry "1230", nor a coupon number made of the clock ("261231140326737,") a security code "737".
bool contem(const QByteArray& conteudo, const QByteArray& texto)
{
    // Text made of digits alone must stand by itself to count; text with any other character
    // counts wherever it occurs. Searching for "1230" in "20261230" finds it at index 4, but the 6
    // before it rules the match out.
    const bool numero = std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Moves on one byte at a time, so a rejected match does not hide a later or overlapping one.
    for (qsizetype i = conteudo.indexOf(texto); i >= 0; i = conteudo.indexOf(texto, i + 1)) {
        // A position before the start or past the end is not a digit, so a number at either edge
        // of the file still counts as standing alone.
        const auto digito = [&](qsizetype k) { return k >= 0 && k < conteudo.size() && conteudo[k] >= '0' && conteudo[k] <= '9'; };
        if (!numero || (!digito(i - 1) && !digito(i + texto.size())))
            return true;
    }
    return false;
}

// Lists the files under the folder, subfolders included, in which contem() finds the text. An
// empty list is how the tests state that a value was not written to disk.
QStringList arquivosCom(const QString& pasta, const QByteArray& texto)
{
    QStringList r;
    QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString n = it.next();
        // The copied library sits in the same folder, and its contents are not output of the
        // component.
        if (n.endsWith(QLatin1String(".dll")))
            continue;
        QFile f(n);
        // A file that cannot be read is passed over and does not show up in the result.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // The log's own time stamp of each line ("31/12/26 14:03:26:737 - ") is the clock, not what was logged.
        static const QRegularExpression carimbo(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3} - "),
                                                QRegularExpression::MultilineOption);
        // Latin-1 maps each byte to one character and back without loss, so the regular expression
        // can work on text while the search still sees the file's own bytes. The stamps have to go
        // first: milliseconds of 737 stand between a colon and a space and would pass for the
        // security code.
        if (contem(QString::fromLatin1(f.readAll()).remove(carimbo).toLatin1(), texto))
            r << f.fileName();
    }
    return r;
}

// Gives the bare names in alphabetical order. A missing work folder gives an empty list too, so
// "no files left" holds whether or not the folder was created.
QStringList arquivosTef(const Biblioteca& b)
{
    return QDir(b.pasta() + QStringLiteral("tef")).entryList({QStringLiteral("ZUDa_*.tef")}, QDir::Files, QDir::Name);
}

// Turns a throwing call into a comparable string. An empty result means that nothing was thrown,
// which lets the case tables use an empty text for success. An exception of another type is not
// caught and fails the test.
template <class Erro = EZUDaTEFErro>
QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Erro& e) {
        return e.mensagem();
    }
    return QString();
}

// The arguments of the first call of `nome` in the record.
QString chamada(const QString& lidas, const QString& nome, int ocorrencia = 0)
{
    // Starts at -1 so that the first search, from p + 1, begins at index 0.
    int p = -1;
    for (int i = 0; i <= ocorrencia; ++i) {
        // Looks for the name followed by an opening parenthesis, in the short form the record
        // uses, such as "Inicia" or "Finaliza". If there are fewer calls than asked for, the
        // result is null, which the loop collecting the continued calls uses as its end.
        p = lidas.indexOf(nome + QLatin1Char('('), p + 1);
        if (p < 0)
            return QString();
    }
    // The arguments end at the first ");" after the name, so none of them may contain that pair.
    // For "KeepAlive();" p is 0, the name has 9 characters and fim is 10, which leaves a length of
    // 10 - 0 - 9 - 1 = 0.
    const int fim = lidas.indexOf(QStringLiteral(");"), p);
    return lidas.mid(p + nome.size() + 1, fim - p - nome.size() - 1);
}

} // namespace

TEST(CliSiTef, LoadingNeedsAFullPathAndEveryRequiredEntryPoint)
{
    // the name the local settings carry picks this client
    TZUDaTEFAPI escolhido;
    escolhido.setModelo(modeloDeNome(QStringLiteral("tefApiCliSiTEF")).value());
    // Caixa::cliente() depends on this type when it casts without a check.
    EXPECT_NE(dynamic_cast<TZUDaTEFAPIClassCliSiTef*>(&escolhido.TEF()), nullptr);

    Biblioteca b;
    // This build lacks ObtemVersao. It has its own folder, so its path differs from that of the
    // complete library and can be recognised in the error text.
    Biblioteca incompleta(KIV_FAKE_CLISITEF_INCOMPLETA);
    struct Caso {
        const char* nome;
        QString caminho;
        QString erro;
    };
    // An empty erro marks a path that must start. A folder, with or without its separator, and the
    // full file name are equally good. A bare file name is refused with the same text as no path
    // at all.
    const Caso casos[] = {
        {"folder", b.dir.path(), QString()},
        {"folder with a trailing separator", b.pasta(), QString()},
        {"the file itself", b.arquivo, QString()},
        {"nothing set", QString(), QStringLiteral("Biblioteca não encontrada: CliSiTef32I.dll")},
        {"a bare name", QStringLiteral("CliSiTef32I.dll"), QStringLiteral("Biblioteca não encontrada: CliSiTef32I.dll")},
        {"a folder without the library", b.pasta() + QStringLiteral("vazia"),
         QStringLiteral("Biblioteca não encontrada: %1vazia/CliSiTef32I.dll").arg(b.pasta())},
        {"a required entry point missing", incompleta.arquivo,
         QStringLiteral("Erro ao carregar método: ObtemVersao da biblioteca: %1").arg(incompleta.arquivo)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Caixa caixa(b);
        // Replaces the path set by the constructor. This has to happen before Inicializar(), which
        // loads the library.
        caixa.tef.setPathDLL(c.caminho);
        EXPECT_EQ(erroDe([&] { caixa.tef.Inicializar(); }), c.erro);
        EXPECT_EQ(caixa.tef.Inicializado(), c.erro.isEmpty());
        if (c.erro.isEmpty())
            EXPECT_TRUE(b.lidas().contains(QStringLiteral("Configura("))) << b.lidas().toStdString();
        else
            EXPECT_TRUE(caixa.log().contains(c.erro));
    }
}

TEST(CliSiTef, PinPadPresenceWithAndWithoutTheOptionalEntryPoints)
{
    // The basic library has no KeepAlivePinPad, so the same question must reach
    // VerificaPresencaPinPad instead. Each route is tried with a present and an absent pin-pad.
    struct Caso {
        const char* origem;
        const char* entrada; // the one answering
        int resposta;
        quint8 esperado;
        const char* chamada;
    };
    const Caso casos[] = {
        {KIV_FAKE_CLISITEF, "KeepAlivePinPad", 1, 1, "KeepAlive()"},
        {KIV_FAKE_CLISITEF, "KeepAlivePinPad", 0, 0, "KeepAlive()"},
        {KIV_FAKE_CLISITEF_BASICA, "VerificaPresencaPinPad", 1, 1, "VerificaPresenca()"},
        {KIV_FAKE_CLISITEF_BASICA, "VerificaPresencaPinPad", 0, 0, "VerificaPresenca()"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.chamada) + std::to_string(c.resposta));
        Biblioteca b(c.origem);
        Caixa caixa(b);
        caixa.iniciar();
        b.retorno(c.entrada, c.resposta);
        EXPECT_EQ(caixa.tef.VerificarPresencaPinPad(), c.esperado);
        // An exact comparison is possible because iniciar() emptied the record. It also proves
        // that just one of the two entry points was called.
        EXPECT_EQ(b.lidas(), QString::fromLatin1(c.chamada) + QLatin1Char(';'));
    }
    Biblioteca basica(KIV_FAKE_CLISITEF_BASICA);
    Caixa caixa(basica);
    caixa.iniciar();
    // A missing optional entry point leaves a line in the log and the start-up goes on, unlike the
    // missing ObtemVersao in the loading test.
    EXPECT_TRUE(caixa.log().contains(
        QStringLiteral("     Método não obrigatório: KeepAlivePinPad não encontrado na biblioteca: ") + basica.arquivo));
    EXPECT_EQ(caixa.tef.VersaoAPI(), QStringLiteral("7.0.117.1"));
    // The bar separates the two display lines, and each is filled with blanks to 16 columns: "OLA"
    // gets 13 and "MUNDO" gets 11.
    caixa.tef.ExibirMensagemPinPad(QStringLiteral("OLA|MUNDO"));
    EXPECT_TRUE(basica.lidas().contains(QStringLiteral("Mensagem(OLA             MUNDO           );")));
}

TEST(CliSiTef, LibraryConfiguredFromTheSettings)
{
    using A = TZUDaTEFAPIAmbiente;
    struct Caso {
        const char* nome;
        A ambiente;
        QString servidor, empresa, filial, terminal, porta, comunicacao, cnpj;
        QString configura; // the arguments, or empty when start-up fails
        QString erro;
    };
    // The part that every successful case shares. "Caixa1.2.3" is the application name and
    // version, set further down, joined without a separator.
    const QString fixos = QStringLiteral("MultiplosCupons=1;VersaoAutomacaoCielo=Caixa1.2.3");
    // Homologation fills in a missing server, store and terminal, while production refuses to
    // start without them. An empty store falls back to the branch, trimmed, so " 0001 " becomes
    // "0001". COM4 is passed as port 4. In production a plain token is sent as TokenRegistro,
    // while text already in name=value form goes through as it is.
    const Caso casos[] = {
        {"homologation defaults", A::ambHomologacao, {}, {}, {}, {}, {}, {}, {},
         QStringLiteral("localhost,00000000,SE000001,0,[PortaPinPad=AUTO_USB;") + fixos + QLatin1Char(']'), {}},
        {"pin-pad port and branch as the store", A::ambHomologacao, QStringLiteral("10.1.1.1"), {},
         QStringLiteral(" 0001 "), QStringLiteral("PDV01"), QStringLiteral("COM4"), {}, {},
         QStringLiteral("10.1.1.1,0001,PDV01,0,[PortaPinPad=4;") + fixos + QLatin1Char(']'), {}},
        {"a token does not switch homologation to production", A::ambHomologacao, {}, {}, {}, {}, {},
         QStringLiteral("1234-5678-9012-3456"), {},
         QStringLiteral("localhost,00000000,SE000001,0,[PortaPinPad=AUTO_USB;") + fixos + QLatin1Char(']'), {}},
        {"production with a token", A::ambProducao, QStringLiteral("gw.local"), QStringLiteral("LOJA1"), {},
         QStringLiteral("T1"), {}, QStringLiteral("1234-5678-9012-3456"), QStringLiteral("11222333000181"),
         QStringLiteral("gw.local,LOJA1,T1,0,[PortaPinPad=AUTO_USB;") + fixos
             + QStringLiteral(";TokenRegistro=1234-5678-9012-3456;TipoComunicacaoExterna=TLSGWP];[ParmsClient=1="
                              "11222333000181;2=99888777000166]"),
         {}},
        {"production with named parameters", A::ambProducao, QStringLiteral("gw.local"), QStringLiteral("LOJA1"), {},
         QStringLiteral("T1"), {}, QStringLiteral("a=1;b=2"), {},
         QStringLiteral("gw.local,LOJA1,T1,0,[PortaPinPad=AUTO_USB;") + fixos
             + QStringLiteral(";a=1;b=2;TipoComunicacaoExterna=TLSGWP];[ParmsClient=2=99888777000166]"),
         {}},
        {"production without a store", A::ambProducao, QStringLiteral("gw.local"), {}, {}, QStringLiteral("T1"), {}, {},
         {}, {}, QStringLiteral("Código de Loja não informado")},
        {"production without a terminal", A::ambProducao, QStringLiteral("gw.local"), QStringLiteral("L"), {}, {}, {},
         {}, {}, {}, QStringLiteral("Código de Terminal não informado")},
        {"production without a server", A::ambProducao, {}, QStringLiteral("L"), {}, QStringLiteral("T1"), {}, {}, {},
         {}, QStringLiteral("Endereço IP do SiTef não informado")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Biblioteca b;
        Caixa caixa(b);
        auto& t = caixa.tef.DadosTerminal;
        t.Ambiente = c.ambiente;
        t.EnderecoServidor = c.servidor;
        t.CodEmpresa = c.empresa;
        t.CodFilial = c.filial;
        t.CodTerminal = c.terminal;
        t.PortaPinPad = c.porta;
        t.ParamComunicacao = c.comunicacao;
        caixa.tef.DadosEstabelecimento.CNPJ = c.cnpj;
        caixa.tef.DadosAutomacao.CNPJSoftwareHouse = QStringLiteral("99888777000166");
        // The homologation rows expect no ParmsClient part, so neither CNPJ may be set for them.
        // In the production row with named parameters the software house stays, which gives
        // ParmsClient with entry 2 alone.
        if (c.cnpj.isEmpty() && c.ambiente == A::ambHomologacao)
            caixa.tef.DadosAutomacao.CNPJSoftwareHouse.clear();
        caixa.tef.DadosAutomacao.setNomeAplicacao(QStringLiteral("Caixa"));
        caixa.tef.DadosAutomacao.setVersaoAplicacao(QStringLiteral("1.2.3"));
        EXPECT_EQ(erroDe([&] { caixa.tef.Inicializar(); }), c.erro);
        // When the settings are refused the library is not configured at all: chamada() finds no
        // call and returns null, which equals the empty configura of those rows.
        EXPECT_EQ(chamada(b.lidas(), QStringLiteral("Configura")), c.configura);
    }

    // A code the library refuses the configuration with stops the start-up with its text.
    Biblioteca b;
    // Set before the Caixa starts, because the configuration is sent during Inicializar().
    b.retorno("ConfiguraIntSiTefInterativoEx", 2);
    Caixa caixa(b);
    caixa.tef.DadosAutomacao.MensagemPinPad = QStringLiteral("BEM VINDO");
    EXPECT_EQ(erroDe([&] { caixa.tef.Inicializar(); }), QStringLiteral("Código da loja inválido"));
    EXPECT_FALSE(caixa.tef.Inicializado());
    b.retorno("ConfiguraIntSiTefInterativoEx", 0);
    // The same component can be started again after a refusal, without being rebuilt.
    caixa.tef.Inicializar();
    EXPECT_TRUE(b.lidas().contains(QStringLiteral("Permanente(BEM VINDO);")));
}

TEST(CliSiTef, SaleDialogueThroughTheOperatorEvents)
{
    Biblioteca b;
    Caixa caixa(b);
    caixa.iniciar();
    // Function 3 is the one a sale by credit card alone runs, so the whole script goes there. An @
    // in a display text stands for a line break.
    b.cmd(3, 1, 0, "AGUARDE@CONSULTA");
    // Command 4 shows nothing by itself: its text becomes the title of the menu that follows.
    b.cmd(3, 4, 0, "FORMA DE PAGAMENTO");
    b.cmd(3, 21, 0, "1:A VISTA;2:PARCELADO");
    // Field 130 is the withdrawal, which the response later adds to the amount charged.
    b.cmd(3, 34, 130, "VALOR DO SAQUE", 1, 12);
    b.cmd(3, 30, 500, "SENHA DO GERENTE", 4, 8);
    b.cmd(3, 20, 0, "CONFIRMA O VALOR?");
    b.cmd(3, 41, 4007, "CODIGO DE SEGURANCA", 3, 3);
    b.aprovar(3);
    // The first choice is for the menu and picks its second option; the second is for the yes or
    // no question, where 0 means yes.
    caixa.escolhas = {1, 0};
    // Taken in the order of the typed prompts: withdrawal, manager's password, security code.
    caixa.respostas = {QStringLiteral("12.5"), QString::fromLatin1(kSenha), QStringLiteral("737")};
    ASSERT_TRUE(caixa.pagar("VENDA-1", "10.50", {TZUDaTEFTipoCartao::teftcCredito},
                            TZUDaTEFModalidadeFinanciamento::tefmfParceladoEmissor));
    const QString lidas = b.lidas();
    // The amount is sent with a decimal comma, so 10.50 takes up two places when the record is
    // split at commas.
    EXPECT_TRUE(chamada(lidas, QStringLiteral("Inicia"))
                    .startsWith(QStringLiteral("3,10,50,VENDA-1,")))
        << lidas.toStdString();
    EXPECT_TRUE(chamada(lidas, QStringLiteral("Inicia"))
                    .endsWith(QStringLiteral(",[10;16;17;24;26;27;34;36;45;3004;3049;3052;3053;3480;3988]")));
    // What the program answered each command with, in order.
    QStringList enviados;
    for (int i = 0;; ++i) {
        const QString c = chamada(lidas, QStringLiteral("Continua"), i);
        if (c.isNull())
            break;
        enviados << c;
    }
    ASSERT_GE(enviados.size(), 8);
    // Entry 0 is the first continued call, made before any command has arrived, so the answer to
    // command n is at index n. The third command, the menu, is answered at index 3 with "2", the
    // option's code and not its position. The trailing 0 means carry on.
    EXPECT_EQ(enviados.mid(0, 8), (QStringList{QStringLiteral(",0"), QStringLiteral(",0"), QStringLiteral(",0"),
                                               QStringLiteral("2,0"), QStringLiteral("12,50,0"),
                                               QString::fromLatin1(kSenha) + QStringLiteral(",0"), QStringLiteral("0,0"),
                                               QStringLiteral("737,0")}));
    EXPECT_EQ(caixa.menus, (QStringList{QStringLiteral("FORMA DE PAGAMENTO:1:A VISTA,2:PARCELADO"),
                                        QStringLiteral("CONFIRMA O VALOR?:0:SIM,1:NÃO")}));
    EXPECT_TRUE(caixa.mensagens.contains(QStringLiteral("1|-1|AGUARDE\nCONSULTA")));
    EXPECT_EQ(caixa.mensagens.last(), QStringLiteral("0|-1|")) << "the displays are cleared at the end";
    // Menus and the yes or no question go through the menu event, so just the three typed prompts
    // are here.
    ASSERT_EQ(caixa.campos.size(), 3);
    // The maximum length of 12 becomes nine places, the comma and two decimals.
    EXPECT_EQ(caixa.campos[0].MascaraDeCaptura, QStringLiteral("@@@@@@@@@,@@"));
    EXPECT_EQ(caixa.campos[0].TipoDeEntrada, TZUDaTEFAPITiposEntrada::tedNumerico);
    EXPECT_EQ(caixa.campos[0].TamanhoMaximo, 12);
    // Field 500 is recognised as the manager's password and hidden. The security code is hidden as
    // well, having come through command 41.
    EXPECT_EQ(caixa.campos[1].ValidacaoDado, TZUDaTEFAPIValidacaoDado::valdSenhaGerente);
    EXPECT_TRUE(caixa.campos[1].OcultarDadosDigitados);
    EXPECT_TRUE(caixa.campos[2].OcultarDadosDigitados);
    EXPECT_EQ(caixa.campos[2].TipoDeEntrada, TZUDaTEFAPITiposEntrada::tedTodos);
    // Approved, stored, and confirmed for the sale's coupon.
    TZUDaTEFResp& r = caixa.tef.UltimaRespostaTEF();
    EXPECT_TRUE(r.Sucesso);
    EXPECT_EQ(r.NSU, QStringLiteral("000123"));
    EXPECT_EQ(r.Rede, QStringLiteral("REDE"));
    EXPECT_TRUE(r.Credito);
    EXPECT_EQ(r.ImagemComprovante1aVia, (QStringList{QStringLiteral("COMPROVANTE"), QStringLiteral("LINHA 2")}));
    EXPECT_EQ(r.Saque, Decimal::parse(u"12.50"));
    EXPECT_EQ(r.ValorTotal, Decimal::parse(u"23.00")) << "withdrawal plus the amount charged";
    EXPECT_EQ(r.NFCeSAT.UltimosQuatroDigitos, QStringLiteral("1111"));
    // The leading 1 means confirm. It is sent without a further call because this Caixa confirms
    // automatically.
    EXPECT_TRUE(chamada(lidas, QStringLiteral("Finaliza")).startsWith(QStringLiteral("1,VENDA-1,"))) << lidas.toStdString();
    EXPECT_EQ(caixa.finalizadas, QList<bool>{true});
    // The stored response remains after it is confirmed. The copy kept during the dialogue goes by
    // another name, ZUDa_999.tef.
    EXPECT_EQ(arquivosTef(b), QStringList{QStringLiteral("ZUDa_000.tef")}) << "the temporary copy is gone";
    // The TEF log shows the library's calls in their order.
    const QString log = caixa.log();
    int anterior = -1;
    for (const char* linha : {"- IniciaFuncaoSiTefInterativo - Modalidade:3, Valor:10,50, NumeroCuponFiscal:VENDA-1",
                              "- ContinuaFuncaoSiTefInterativo - Buffer: [], TamMaxBuffer: 20480, ContinuaNavegacao: 0",
                              "  Ret: 10000, ProximoComando: 21, TipoCampo: 0",
                              "- ContinuaFuncaoSiTefInterativo - Buffer: [********]",
                              "*** Finalizando ContinuaFuncaoSiTefInterativo: STS = 0",
                              "TZUDaTEFAPIClassCliSiTef.InterpretarRespostaAPI",
                              "- FinalizaFuncaoSiTefInterativo - Confirma:1, CupomFiscal:VENDA-1"}) {
        const int p = log.indexOf(QString::fromLatin1(linha), anterior + 1);
        EXPECT_GT(p, anterior) << linha;
        // A line that is missing gives -1. Keeping the last good position means that the lines
        // after it are still checked for order instead of being searched from the top.
        anterior = std::max(p, anterior);
    }
    // No card number, expiry, password or security code in the log or the work folder.
    for (const QByteArray& segredo : {QByteArray(kPAN), QByteArray(kSenha), QByteArray("737"), QByteArray("1230")})
        EXPECT_EQ(arquivosCom(b.pasta(), segredo), QStringList()) << segredo.constData();
    // Stored lines begin with field and sequence, as in "134-000 = 000123". Looking for the prefix
    // shows that fields 500 and 4007 are left out entirely, not merely masked.
    EXPECT_EQ(arquivosCom(b.pasta() + QStringLiteral("tef"), "500-000"), QStringList());
    EXPECT_EQ(arquivosCom(b.pasta() + QStringLiteral("tef"), "4007-000"), QStringList());
    // Finding the masked number proves that the search does reach the files, so the empty results
    // above mean something.
    EXPECT_FALSE(arquivosCom(b.pasta(), "411111******1111").isEmpty());
}

TEST(CliSiTef, DeclinedRefusedAndCancelled)
{
    struct Caso {
        const char* nome;
        int inicio;           // what the start returns
        int final_;           // what the last continued call returns
        QList<int> escolhas;  // menu answers
        QStringList respostas;
        QString navegacao;    // what the call after the question carries
        QString texto;
    };
    // The library returns what it is told to, whatever the program answers. The return of -2
    // therefore proves nothing about the cancellation sent, which is why navegacao is checked on
    // its own: -1 for cancel, 1 for back.
    const Caso casos[] = {
        {"declined by the authoriser", 10000, 5, {}, {}, {}, QStringLiteral("Negada pelo autorizador (5)")},
        {"no link to the network", -5, 0, {}, {}, {}, QStringLiteral("Sem comunicação com o SiTef")},
        {"menu cancelled", 10000, -2, {-1}, {}, QStringLiteral(",-1"), QStringLiteral("Operação cancelada pelo operador")},
        {"menu back", 10000, -2, {-2}, {}, QStringLiteral(",1"), QStringLiteral("Operação cancelada pelo operador")},
        {"typed entry cancelled", 10000, -2, {0}, {QStringLiteral("<cancela>")}, QStringLiteral(",-1"),
         QStringLiteral("Operação cancelada pelo operador")},
        {"internal error", 10000, -7, {}, {}, {}, QStringLiteral("Erros detectados internamente pela rotina (-7)")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Biblioteca b;
        Caixa caixa(b);
        caixa.iniciar();
        b.retorno("IniciaFuncaoSiTefInterativo", c.inicio);
        if (!c.escolhas.isEmpty()) {
            // Asks a question in the rows with a scripted choice: a menu when there is no typed
            // answer, a typed entry otherwise. In the typed row the choice 0 merely switches the
            // question on.
            b.cmd(0, c.respostas.isEmpty() ? 21 : 30, 0, c.respostas.isEmpty() ? "1:A;2:B" : "VALOR");
        }
        b.final_(0, c.final_);
        caixa.escolhas = c.escolhas;
        caixa.respostas = c.respostas;
        EXPECT_FALSE(caixa.pagar("VENDA-2"));
        TZUDaTEFResp& r = caixa.tef.UltimaRespostaTEF();
        EXPECT_FALSE(r.Sucesso);
        EXPECT_EQ(r.TextoEspecialOperador, c.texto);
        if (!c.navegacao.isEmpty())
            EXPECT_EQ(chamada(b.lidas(), QStringLiteral("Continua"), 1), c.navegacao) << b.lidas().toStdString();
        // Nothing was approved, so there is nothing to confirm or undo.
        EXPECT_FALSE(b.lidas().contains(QStringLiteral("Finaliza(")));
        EXPECT_EQ(arquivosTef(b), QStringList());
        // A refused start leaves nothing open: the next sale runs.
        b.retorno("IniciaFuncaoSiTefInterativo", 10000);
        b.final_(0, 0);
        b.aprovar(0);
        EXPECT_TRUE(caixa.pagar("VENDA-3"));
    }
}

TEST(CliSiTef, PaymentFunctionAndCodeList)
{
    using T = TZUDaTEFTipoCartao;
    using Fi = TZUDaTEFModalidadeFinanciamento;
    using M = TZUDaTEFModalidadePagamento;
    struct Caso {
        const char* nome;
        TZUDaTEFTiposCartao cartoes;
        Fi fin;
        M modalidade;
        QString adicionais;
        int funcao;
        QString lista;
    };
    // A single kind of card picks its own function: 3 for credit, 2 for debit, 5 for voucher.
    // Credit and debit together fall back to function 0 with no code list. A list given by the
    // application is used in place of the built one, not added to it.
    const Caso casos[] = {
        {"credit, issuer instalments", {T::teftcCredito}, Fi::tefmfParceladoEmissor, M::tefmpCartao, {}, 3,
         QStringLiteral("[10;16;17;24;26;27;34;36;45;3004;3049;3052;3053;3480;3988]")},
        {"cash, at sight", {}, Fi::tefmfAVista, M::tefmpDinheiro, {}, 0,
         QStringLiteral("[17;18;19;27;28;35;36;44;45;3003;3004;3024;3031;3049;3052;3053;3480;3988]")},
        {"the application's list replaces the built one", {T::teftcCredito}, Fi::tefmfAVista, M::tefmpCartao,
         QStringLiteral("[16;24]"), 3, QStringLiteral("[16;24]")},
        {"debit only", {T::teftcDebito}, Fi::tefmfNaoDefinido, M::tefmpCartao, {}, 2, QStringLiteral("[10;19;3003;3024;3031]")},
        {"credit and debit", {T::teftcCredito, T::teftcDebito}, Fi::tefmfNaoDefinido, M::tefmpCartao, {}, 0, QString()},
        {"voucher", {T::teftcVoucher}, Fi::tefmfNaoDefinido, M::tefmpCartao, {}, 5, QStringLiteral("[10]")},
        {"wallet", {}, Fi::tefmfNaoDefinido, M::tefmpCarteiraVirtual, {}, 122, QStringLiteral("[10]")},
        {"cheque", {}, Fi::tefmfNaoDefinido, M::tefmpCheque, {}, 1, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Biblioteca b;
        // No approval is scripted. Just the arguments of the start call matter here, so the result
        // of the payment is discarded.
        Caixa caixa(b);
        caixa.iniciar();
        (void)caixa.pagar("V", "1", c.cartoes, c.fin, c.modalidade, c.adicionais);
        const QString inicia = chamada(b.lidas(), QStringLiteral("Inicia"));
        EXPECT_TRUE(inicia.startsWith(QString::number(c.funcao) + QStringLiteral(",1,00,V,"))) << inicia.toStdString();
        // The list begins at the eighth field: function, the two halves of "1,00", the coupon, and
        // three more values come before it. Asking for everything from there on keeps whatever
        // follows.
        EXPECT_EQ(inicia.section(QLatin1Char(','), 7), c.lista);
    }
    Biblioteca b;
    Caixa caixa(b);
    caixa.iniciar();
    EXPECT_EQ(erroDe([&] { caixa.pagar("V", "0"); }), QStringLiteral("Valor do Pagamento inválido"));
    EXPECT_EQ(erroDe([&] { caixa.tef.EfetuarAdministrativa(TZUDaTEFOperacao::tefopRelatResumido, QStringLiteral("A")); }),
              QStringLiteral("Função Administrativa: tefopRelatResumido não suportada por: TZUDaTEFAPIClassCliSiTef"));
    // A numeric code is used directly as the function, while text that is not a number falls back
    // to 110.
    for (const auto& [codigo, funcao] : {std::pair{"255", 255}, std::pair{"abc", 110}}) {
        b.limparChamadas();
        (void)caixa.tef.EfetuarAdministrativa(QString::fromLatin1(codigo), QStringLiteral("ADM"));
        EXPECT_TRUE(chamada(b.lidas(), QStringLiteral("Inicia")).startsWith(QString::number(funcao) + QLatin1Char(',')))
            << codigo;
    }
}

TEST(CliSiTef, CancellationSendsTheStoredTransactionsData)
{
    struct Caso {
        const char* finalizacao;
        int funcao;
    };
    // The stored form of payment picks the cancelling function: "020000" gives 210, "01" gives
    // 211, and an empty value gives 200.
    for (const Caso& c : {Caso{"020000", 210}, Caso{"01", 211}, Caso{"", 200}}) {
        SCOPED_TRACE(c.finalizacao);
        Biblioteca b;
        Caixa caixa(b);
        caixa.iniciar();
        // These prompts ask for what the caller has already passed in. They must be answered from
        // the arguments, in the order asked, without troubling the operator.
        b.cmd(c.funcao, 30, 516, "NSU DA TRANSACAO");
        b.cmd(c.funcao, 30, 515, "DATA DA TRANSACAO");
        b.cmd(c.funcao, 30, 146, "VALOR");
        b.cmd(c.funcao, 0, 121, "ESTORNO");
        EXPECT_TRUE(caixa.tef.CancelarTransacao(QStringLiteral("000123"), QStringLiteral("AUT77"),
                                                QDateTime(QDate(2026, 12, 20), QTime(9, 0)), Decimal::parse(u"10.5"),
                                                QString::fromLatin1(c.finalizacao), QStringLiteral("REDE")));
        const QString lidas = b.lidas();
        EXPECT_TRUE(chamada(lidas, QStringLiteral("Inicia")).startsWith(QString::number(c.funcao) + QLatin1Char(',')));
        EXPECT_EQ(chamada(lidas, QStringLiteral("Continua"), 1), QStringLiteral("000123,0"));
        // The date goes out as day, month and year: 20 December 2026 becomes 20122026.
        EXPECT_EQ(chamada(lidas, QStringLiteral("Continua"), 2), QStringLiteral("20122026,0"));
        EXPECT_EQ(chamada(lidas, QStringLiteral("Continua"), 3), QStringLiteral("10,50,0"));
        EXPECT_TRUE(caixa.campos.isEmpty()) << "preset answers are not asked";
    }
}

TEST(CliSiTef, StoppedAfterTheApprovalIsSettledAtTheNextStart)
{
    struct Caso {
        const char* nome;
        bool vendaGravada;
        int confirma; // what the next start sends for the sale's coupon
    };
    for (const Caso& c : {Caso{"sale recorded", true, 1}, Caso{"sale lost", false, 0}}) {
        SCOPED_TRACE(c.nome);
        Biblioteca b;
        {
            // Without automatic confirmation the approved charge stays unsettled, which is the
            // state the restart has to deal with.
            Caixa caixa(b, false);
            caixa.iniciar();
            b.aprovar(0);
            ASSERT_TRUE(caixa.pagar("VENDA-7"));
            EXPECT_FALSE(b.lidas().contains(QStringLiteral("Finaliza(")));
        } // the program stops here, the charge left in the work folder
        // The second restart checks that the charge is not settled again.
        for (int reinicio = 1; reinicio <= 2; ++reinicio) {
            SCOPED_TRACE(reinicio);
            b.limparChamadas();
            Caixa caixa(b);
            if (c.vendaGravada)
                caixa.vendasGravadas = {QStringLiteral("VENDA-7")};
            // Called directly, since iniciar() would wipe the very calls this test looks at.
            caixa.tef.Inicializar();
            const QString lidas = b.lidas();
            EXPECT_EQ(lidas.count(QStringLiteral("Finaliza(")), reinicio == 1 ? 1 : 0) << lidas.toStdString();
            if (reinicio == 1)
                EXPECT_TRUE(chamada(lidas, QStringLiteral("Finaliza"))
                                .startsWith(QStringLiteral("%1,VENDA-7,").arg(c.confirma)))
                    << lidas.toStdString();
            // Settling at start-up removes the stored file whether the charge was confirmed or
            // undone.
            EXPECT_EQ(arquivosTef(b), QStringList());
        }
    }
}

// An approval whose instalment count is past the bound, or whose dialogue ends in an error after its
// fields came, is not taken by the sale; the next start settles it once with the library.
TEST(CliSiTef, RefusedOrBrokenApprovalIsSettledOnceAtTheNextStart)
{
    struct Caso {
        const char* nome;
        const char* parcelas; // field 505, empty: none
        int final_;           // the dialogue's end
    };
    for (const Caso& c : {Caso{"instalments past the bound", "3000000", 0}, Caso{"dialogue ends in an error", "", -5}}) {
        SCOPED_TRACE(c.nome);
        Biblioteca b;
        {
            // Confirms automatically, so a charge wrongly taken as approved would show up at once
            // as a Finaliza beginning with 1.
            Caixa caixa(b);
            caixa.iniciar();
            b.aprovar(0);
            if (*c.parcelas)
                b.cmd(0, 0, 505, c.parcelas);
            // The error comes at the end of the script, once the approval fields have already been
            // delivered.
            b.final_(0, c.final_);
            (void)erroDe([&] { (void)caixa.pagar("VENDA-7"); });
            EXPECT_FALSE(caixa.tef.UltimaRespostaTEF().Sucesso);
            EXPECT_EQ(caixa.tef.RespostasTEF().Count(), 0);
            // Undoing the charge already at this point would be allowed; confirming it would not.
            EXPECT_FALSE(chamada(b.lidas(), QStringLiteral("Finaliza")).startsWith(QStringLiteral("1,"))) << b.lidas().toStdString();
        }
        for (int reinicio = 1; reinicio <= 2; ++reinicio) {
            SCOPED_TRACE(reinicio);
            b.limparChamadas();
            // Puts the normal ending back, so that the -5 belongs to the first run alone.
            b.final_(0, 0);
            Caixa caixa(b);
            QStringList avisos;
            caixa.tef.QuandoAvisoOperador = [&](const QString& m) { avisos << m; };
            caixa.tef.Inicializar();
            const QString lidas = b.lidas();
            EXPECT_EQ(lidas.count(QStringLiteral("Finaliza(")), reinicio == 1 ? 1 : 0) << lidas.toStdString();
            if (reinicio == 1)
                EXPECT_TRUE(chamada(lidas, QStringLiteral("Finaliza")).startsWith(QStringLiteral("0,VENDA-7,"))) << lidas.toStdString();
            // The leftover is settled quietly. A notice to the operator is for a stored file that
            // cannot be read properly, as tested further down.
            EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
        }
        EXPECT_EQ(arquivosCom(b.pasta(), kPAN), QStringList());
    }
}

TEST(CliSiTef, StopInTheMiddleOfTheDialogueLeavesTheTemporaryCopy)
{
    Biblioteca b;
    {
        Caixa caixa(b);
        caixa.iniciar();
        b.aprovar(0);
        // The prompt comes after the result fields, so by the time the handler throws, the charge
        // is approved as far as the library is concerned.
        b.cmd(0, 30, 0, "DIGITE ALGO");
        caixa.erroNoCampo = true;
        EXPECT_EQ(erroDe([&] { caixa.pagar("VENDA-8"); }), QStringLiteral("parou"));
        EXPECT_EQ(caixa.mensagens.last(), QStringLiteral("0|-1|")) << "displays cleared after the exception";
        // The exception leaves the copy kept during the dialogue behind. That file is what lets
        // the next start find the charge and undo it.
        EXPECT_EQ(arquivosTef(b), QStringList{QStringLiteral("ZUDa_999.tef")});
        EXPECT_EQ(arquivosCom(b.pasta(), kPAN), QStringList());
    }
    b.limparChamadas();
    // Its vendasGravadas is empty, so the sale counts as lost and the charge is undone.
    Caixa caixa(b);
    caixa.tef.Inicializar();
    EXPECT_TRUE(chamada(b.lidas(), QStringLiteral("Finaliza")).startsWith(QStringLiteral("0,VENDA-8,")))
        << b.lidas().toStdString();
    EXPECT_EQ(arquivosTef(b), QStringList());
}

TEST(CliSiTef, TransactionPendingOnlyAtTheLibrary)
{
    Biblioteca b;
    // Scripted before the first start, with no stored file: the start-up itself asks the library
    // through function 130 what is pending.
    b.cmd(130, 0, 210, "1");
    b.cmd(130, 0, 160, "CUPOM-5");
    b.cmd(130, 0, 161, "7");
    b.cmd(130, 0, 163, "20261227");
    b.cmd(130, 0, 164, "183000");
    b.cmd(130, 0, 1319, "1050");
    Caixa caixa(b);
    // With the coupon recorded, the pending charge is confirmed. Without this line it would count
    // as a lost sale.
    caixa.vendasGravadas = {QStringLiteral("CUPOM-5")};
    caixa.tef.Inicializar();
    const QString lidas = b.lidas();
    EXPECT_TRUE(chamada(lidas, QStringLiteral("Inicia")).startsWith(QStringLiteral("130,")));
    // The coupon, date and time are those the library reported in fields 160, 163 and 164, not the
    // current clock.
    EXPECT_EQ(chamada(lidas, QStringLiteral("Finaliza")), QStringLiteral("1,CUPOM-5,20261227,183000,"));
    EXPECT_TRUE(caixa.mensagens.contains(QStringLiteral("1|0|Transação T.E.F. realizada com sucesso.\r\nPara reimpressão, "
                                                        "favor solicitar o último cupom.\r\nCUPOM-5\r\nNo caso da "
                                                        "Cielo, utilize apenas os 6 últimos dígitos")));
    EXPECT_EQ(arquivosTef(b), QStringList());
}

TEST(CliSiTef, OneConfirmationPerCouponUnlessIndividual)
{
    for (bool individual : {false, true}) {
        SCOPED_TRACE(individual);
        Biblioteca b;
        Caixa caixa(b, false);
        caixa.iniciar();
        // Two payments share one coupon. Normally a single confirmation covers the coupon; with
        // this option each payment gets its own, told apart by the payment number from field 161.
        caixa.cliente().FinalizarTransacaoIndividual = individual;
        b.aprovar(0, "000001");
        b.cmd(0, 0, 161, "1");
        ASSERT_TRUE(caixa.pagar("VENDA-9"));
        b.aprovar(0, "000002");
        b.cmd(0, 0, 161, "2");
        ASSERT_TRUE(caixa.pagar("VENDA-9", "5"));
        b.limparChamadas();
        // Both charges wait for this call, because the Caixa was built without automatic
        // confirmation.
        caixa.tef.ConfirmarTransacoesPendentes();
        const QString lidas = b.lidas();
        if (individual) {
            EXPECT_EQ(lidas.count(QStringLiteral("Finaliza(")), 2) << lidas.toStdString();
            EXPECT_TRUE(chamada(lidas, QStringLiteral("Finaliza"), 0).endsWith(QStringLiteral(",{NumeroPagamentoCupom=1}")));
            EXPECT_TRUE(chamada(lidas, QStringLiteral("Finaliza"), 1).endsWith(QStringLiteral(",{NumeroPagamentoCupom=2}")));
        } else {
            EXPECT_EQ(lidas.count(QStringLiteral("Finaliza(")), 1) << lidas.toStdString();
        }
    }
}

TEST(CliSiTef, PinPadDatum)
{
    struct Caso {
        TZUDaTEFAPIDadoPinPad tipo;
        int espera;
        QString enviados; // the preset answers the library asks for, in order
    };
    using D = TZUDaTEFAPIDadoPinPad;
    // Each row lists the kind of datum, the shortest and longest length, and the wait. A CPF has
    // 11 digits and a DDMMAAAA date has 8. The wait is not a plain division by 1000: 30000 goes
    // out as 30, 500 as 5, and 60 stays 60.
    const Caso casos[] = {
        {D::dpCPF, 30000, QStringLiteral("7|11|11|30")},
        {D::dpDataDDMMAAAA, 500, QStringLiteral("F|8|8|5")},
        {D::dpToken, 60, QStringLiteral("31|0|0|60")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.enviados.toStdString());
        Biblioteca b;
        Caixa caixa(b);
        caixa.iniciar();
        // The four prompts are answered by the component itself, so continued calls 1 to 4 carry
        // the answers in this order. Field 2971 then brings what the customer typed.
        for (int campo : {2967, 2968, 2969, 2970})
            b.cmd(789, 30, campo, "?");
        b.cmd(789, 0, 2971, "12345678909");
        EXPECT_EQ(caixa.tef.ObterDadoPinPad(c.tipo, c.espera), QStringLiteral("12345678909"));
        QStringList enviados;
        for (int i = 1; i <= 4; ++i)
            enviados << chamada(b.lidas(), QStringLiteral("Continua"), i).section(QLatin1Char(','), 0, 0);
        EXPECT_EQ(enviados.join(QLatin1Char('|')), c.enviados);
        EXPECT_FALSE(caixa.log().contains(QStringLiteral("12345678909"))) << "the customer's datum stays out of the log";
    }
    Biblioteca b;
    Caixa caixa(b);
    caixa.iniciar();
    // A card number is not among the kinds this client can capture, and asking for it throws.
    EXPECT_EQ(erroDe([&] { (void)caixa.tef.ObterDadoPinPad(TZUDaTEFAPIDadoPinPad::dpNumeroCartao); }),
              QStringLiteral("Captura Tipo: dpNumeroCartao não suportada por: TZUDaTEFAPIClassCliSiTef"));
}

TEST(CliSiTefResposta, FieldsToProperties)
{
    // Builds a response the way a dialogue would. The fields in campos go through the response's
    // own filter, while internos are written straight into its contents under a given sequence.
    // The conversion to properties must come last, as it reads both.
    const auto resposta = [](const std::vector<std::pair<qint32, QString>>& campos,
                             const std::vector<std::tuple<qint32, qint32, QString>>& internos = {}) {
        TZUDaTEFRespCliSiTef r;
        for (const auto& [id, v] : campos)
            r.GravaInformacao(id, v);
        for (const auto& [id, seq, v] : internos)
            r.Conteudo().GravaInformacao(id, seq, v);
        r.ConteudoToProperty();
        return r;
    };
    {
        SCOPED_TRACE("amount without withdrawal");
        // Amounts come in cents without a separator, so "5000" is 50.00.
        TZUDaTEFRespCliSiTef r = resposta({{146, QStringLiteral("5000")}}, {{899, 103, QStringLiteral("5000")}});
        EXPECT_EQ(r.ValorTotal, Decimal::parse(u"50.00"));
        EXPECT_EQ(r.LeInformacao(899, 103).AsString(), QStringLiteral("0"));
    }
    {
        SCOPED_TRACE("withdrawal");
        TZUDaTEFRespCliSiTef r = resposta({{130, QStringLiteral("2000")}, {146, QStringLiteral("5000")}},
                                          {{899, 103, QStringLiteral("7000")}});
        // The total is the 70.00 kept in 899-103 plus the 20.00 withdrawn, while the original
        // value is the 50.00 of field 146.
        EXPECT_EQ(r.ValorTotal, Decimal::parse(u"90.00"));
        EXPECT_EQ(r.ValorOriginal, Decimal::parse(u"50.00"));
    }
    {
        SCOPED_TRACE("instalments");
        TZUDaTEFRespCliSiTef r = resposta({{505, QStringLiteral("3")}, {105, QStringLiteral("20260110120000")}},
                                          {{899, 103, QStringLiteral("10000")}});
        ASSERT_EQ(r.Parcelas.size(), 3);
        // 100.00 split in three gives 33.33 each, and the last instalment takes the remaining cent
        // so that the sum is exact.
        EXPECT_EQ(r.Parcelas[0].Valor, Decimal::parse(u"33.33"));
        EXPECT_EQ(r.Parcelas[1].Valor, Decimal::parse(u"33.33"));
        EXPECT_EQ(r.Parcelas[2].Valor, Decimal::parse(u"33.34"));
        // Due dates advance in steps of 30 days, not calendar months: 10 January plus 30 days is 9
        // February, and plus 90 days is 10 April.
        EXPECT_EQ(r.Parcelas[0].Vencimento, QDate(2026, 2, 9));
        EXPECT_EQ(r.Parcelas[2].Vencimento, QDate(2026, 4, 10));
    }
    {
        SCOPED_TRACE("receipt with LF breaks, not to be confirmed");
        TZUDaTEFRespCliSiTef r = resposta({{121, QStringLiteral("A\nB\r\nC")}}, {{899, 105, QStringLiteral("False")}});
        // Line breaks are stored as escapes, so a receipt of several lines still takes up one line
        // of the file.
        EXPECT_EQ(r.Conteudo().linhas().filter(QStringLiteral("121-000")).value(0),
                  QStringLiteral("121-000 = A\\x0AB\\x0D\\x0AC"));
        EXPECT_EQ(r.ImagemComprovante1aVia, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
        // A transaction marked as not to be confirmed is still a successful one; the two flags are
        // independent.
        EXPECT_FALSE(r.Confirmar);
        EXPECT_TRUE(r.Sucesso);
    }
    {
        SCOPED_TRACE("pending at the library");
        // A transaction known from the library's pending list counts as approved and awaiting
        // confirmation even with no result fields.
        TZUDaTEFRespCliSiTef r = resposta({}, {{899, 110, QStringLiteral("130")}});
        EXPECT_TRUE(r.Confirmar);
        EXPECT_TRUE(r.Sucesso);
    }
    {
        SCOPED_TRACE("repeated fields");
        TZUDaTEFRespCliSiTef r = resposta({{160, QStringLiteral("A")}, {160, QStringLiteral("B")},
                                           {134, QStringLiteral("1")}, {134, QStringLiteral("2")}});
        // Field 160 can describe several transactions, so its repeats are numbered from 1. For
        // field 134 the last value wins.
        EXPECT_EQ(r.LeInformacao(160, 1).AsString(), QStringLiteral("A"));
        EXPECT_EQ(r.LeInformacao(160, 2).AsString(), QStringLiteral("B"));
        EXPECT_EQ(r.NSU, QStringLiteral("2"));
    }
    // Only "1" gives F; "0" and text that is not a number both give J.
    for (const auto& [valor, pessoa] : {std::pair{"1", 'F'}, std::pair{"0", 'J'}, std::pair{"x", 'J'}}) {
        SCOPED_TRACE(valor);
        EXPECT_EQ(resposta({{501, QString::fromLatin1(valor)}}).TipoPessoa, QLatin1Char(pessoa));
    }
    {
        SCOPED_TRACE("card data");
        TZUDaTEFRespCliSiTef r = resposta({{193, QString::fromLatin1(kPAN)}, {194, QStringLiteral("1230")},
                                           {500, QStringLiteral("9999")}, {2021, QString::fromLatin1(kPAN)}});
        EXPECT_FALSE(r.Conteudo().texto().contains(QString::fromLatin1(kPAN)));
        // AchaLinha returns -1 when no such line exists. The expiry and the password are dropped,
        // whereas the card number is kept in its masked form.
        EXPECT_EQ(r.Conteudo().AchaLinha(194, 0), -1);
        EXPECT_EQ(r.Conteudo().AchaLinha(500, 0), -1);
        EXPECT_EQ(r.PAN(), QStringLiteral("411111******1111"));
    }
}

TEST(CliSiTefResposta, StoredFileWithANonIntegerPaymentNumberIsReportedAndKept)
{
    Biblioteca b;
    // The file has to be in place before the component first starts, so the test creates the work
    // folder itself.
    QDir().mkpath(b.pasta() + QStringLiteral("tef"));
    const QString arquivo = b.pasta() + QStringLiteral("tef/ZUDa_000.tef");
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Laid out like a stored, confirmable transaction, except that payment number "7A" is not
        // an integer.
        f.write("134-000 = 000123\r\n161-000 = 7A\r\n899-001 = N\r\n899-100 = CRT\r\n899-102 = VENDA-4\r\n"
                "899-105 = True\r\n");
    }
    Caixa caixa(b);
    QStringList avisos;
    caixa.tef.QuandoAvisoOperador = [&](const QString& m) { avisos << m; };
    caixa.tef.Inicializar();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos.first().contains(arquivo));
    // The file remains as the sole trace of the charge, and nothing is sent to the library on the
    // strength of data that could not be read.
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_FALSE(b.lidas().contains(QStringLiteral("Finaliza(")));
}

TEST(CliSiTefBiblioteca, DirectExchangeAndPinPadReadings)
{
    Biblioteca b;
    TZUDaTEFCliSiTefAPI api;
    QStringList log;
    api.OnGravarLog = [&](const QString& l, bool&) { log << l; };
    // The wrapper is used without the component around it and accepts a folder here, just as the
    // component does. The first exchange follows with no separate start-up call.
    api.PathDLL = b.pasta();
    QString rx;
    qint16 codigo = 0;
    b.texto("EnviaRecebeSiTefDireto", "RESPOSTA   ");
    // The length returned counts the three trailing blanks, 8 + 3 = 11, while the text handed back
    // has them removed.
    EXPECT_EQ(api.EnviaRecebeSiTefDireto(1, 2, 0, QStringLiteral("DADOS"), rx, codigo, 30, QStringLiteral("C1"), true,
                                         QStringLiteral("OP")),
              11);
    EXPECT_EQ(rx, QStringLiteral("RESPOSTA"));
    EXPECT_TRUE(b.lidas().contains(QStringLiteral("Direto(1,2,0,DADOS,6,20001,30,C1,8,6,OP,1);"))) << b.lidas().toStdString();
    b.retorno("EnviaRecebeSiTefDireto", -3);
    EXPECT_EQ(api.EnviaRecebeSiTefDireto(1, 2, 0, QStringLiteral("DADOS"), rx, codigo, 30, QString(), false, QString()), -3);
    EXPECT_EQ(rx, QString()) << "nothing read on an error";

    struct Leitura {
        int tipo;
        const char* saida;
        QString esperado;
        const char* entrada;
    };
    // The first four characters of each reading are dropped. For the CNPJ the two characters
    // between its first 8 and last 6 digits go as well. An unknown kind, 9, returns nothing and
    // does not call the library, which a null entrada marks.
    const Leitura leituras[] = {
        {1, "ABCD12345678909", QStringLiteral("12345678909"), "011111DIGITE O CPF"},
        {2, "ABCD11222333XY000181", QStringLiteral("11222333000181"), "020808CNPJ Entre os 8 digitos iniciais"},
        {3, "ABCD(11)98765-4321", QStringLiteral("(11)98765-4321"), "011111NUMERO CELULAR"},
        {9, "ABCD1", QString(), nullptr},
    };
    for (const Leitura& l : leituras) {
        SCOPED_TRACE(l.tipo);
        // Needed for the startsWith check below, which expects this reading's call at the front of
        // the record.
        b.limparChamadas();
        b.texto("ObtemDadoPinPadDiretoEx", l.saida);
        EXPECT_EQ(api.ObtemDadoPinPadDiretoEx(l.tipo, QStringLiteral("K"), QStringLiteral("I")), l.esperado);
        if (l.entrada)
            EXPECT_TRUE(b.lidas().startsWith(QStringLiteral("DadoDireto(K,I,") + QString::fromLatin1(l.entrada)));
        else
            EXPECT_EQ(b.lidas(), QString());
    }
    EXPECT_EQ(TZUDaTEFCliSiTefAPI::TraduzirErroInicializacao(0), QString());
    EXPECT_EQ(TZUDaTEFCliSiTefAPI::TraduzirErroInicializacao(13), QStringLiteral("Caminho da Biblioteca é inválido"));
    // Marking the wrapper as not initialised also releases the entry points, which its last log
    // line shows.
    api.setInicializada(false);
    EXPECT_EQ(log.last(), QStringLiteral("TZUDaTEFCliSiTefAPI.UnLoadDLLFunctions"));
}

TEST(CliSiTef, QRCodeDialogueAndFunctionParameters)
{
    Biblioteca b;
    Caixa caixa(b);
    // This and the self-service setting below add the two parameters after the code list; the
    // plain wallet sale in the function table sends "[10]" alone.
    caixa.tef.ExibicaoQRCode = TZUDaTEFAPIExibicaoQRCode::qrapiExibirAplicacao;
    caixa.tef.DadosAutomacao.AutoAtendimento = true;
    QList<TZUDaTEFAPIOperacaoAPI> esperas;
    caixa.tef.QuandoEsperarOperacao = [&](TZUDaTEFAPIOperacaoAPI op, bool& cancelar) {
        esperas << op;
        // Every wait is cancelled at once, so the test does not hang and the two waits can be told
        // apart by their answers.
        cancelar = true;
    };
    caixa.iniciar();
    b.cmd(122, 50, 0, "00020101@QR");
    // The field number 5005 gives the message a display time of 5000 ms.
    b.cmd(122, 1, 5005, "LEIA O QR");
    b.cmd(122, 0, 107, "1");
    b.cmd(122, 3, 0, "AGUARDANDO PAGAMENTO");
    // Command 51 takes the code off the screen, which the application sees as an empty QR text.
    b.cmd(122, 51, 0, "");
    b.cmd(122, 23, 0, "");
    (void)caixa.pagar("V", "1", {}, TZUDaTEFModalidadeFinanciamento::tefmfNaoDefinido,
                      TZUDaTEFModalidadePagamento::tefmpCarteiraVirtual);
    const QString lidas = b.lidas();
    EXPECT_TRUE(chamada(lidas, QStringLiteral("Inicia"))
                    .endsWith(QStringLiteral(",[10];ExibeMsgOperadorPinpad=1;{DevolveStringQRCode=1;}")))
        << lidas.toStdString();
    EXPECT_EQ(caixa.qrcodes, (QStringList{QStringLiteral("00020101\nQR"), QString()}));
    EXPECT_TRUE(caixa.mensagens.contains(QStringLiteral("1|5000|LEIA O QR")));
    // The wait during command 3 counts as reading the QR code because one is on show. After
    // command 51 has removed it, the wait of command 23 is reported as the pin-pad's.
    EXPECT_EQ(esperas, (QList<TZUDaTEFAPIOperacaoAPI>{TZUDaTEFAPIOperacaoAPI::opapiLeituraQRCode,
                                                      TZUDaTEFAPIOperacaoAPI::opapiPinPad}));
    // A wait the operator cancelled goes back with -1.
    EXPECT_EQ(chamada(lidas, QStringLiteral("Continua"), 4), QStringLiteral(",-1"));
    EXPECT_EQ(chamada(lidas, QStringLiteral("Continua"), 6), QStringLiteral(",-1"));
}
