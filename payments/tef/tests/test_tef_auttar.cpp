// Card sales through the TEF component with the Auttar client and the stand-in CTFClient library,
// the service played by a listening socket on 127.0.0.1: loading and binding, the service's
// settings file and start, the command loop answered through the component's events, declines,
// cancels, the codes and numbers sent, and a charge left pending settled at the next start.
#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/auttar/TZUDaTEFAPIClassAuttar.h"
#include "payments/tef/auttar/TZUDaTEFRespAuttar.h"
#include "payments/tef/tests/ImprimeQString.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHostAddress>
#include <QLibrary>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

using namespace kiv::payments::tef;
using namespace kiv::payments::tef::auttar;
using kiv::platform::Decimal;

namespace {

// semSegredos searches the files on disk for these three values, so nothing else in a test may
// write the same digits or text there.
const char* const kPAN = "4111222233334444";
const char* const kValidade = "0931";
const char* const kSenha = "s3cr3tA";

// The settings hold one value to replace, one that has to survive, and an empty pin pad set one
// level deeper, so the writer has to change what exists, leave the rest alone and cope with a
// nested set.
const char* const kConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<config>
  <ParameterSet name="configCTFClient">
    <Parameter name="estabelecimento">old</Parameter>
    <Parameter name="outro">fica</Parameter>
  </ParameterSet>
  <grupo>
    <ParameterSet name="CONFIG_PINPAD"/>
  </grupo>
</config>
)";

// A CTFClient installation with the stand-in library in its "bin" folder and the service
// listening on a port of this machine.
struct Instalacao {
    // The folder, library and service files have to exist before a Caixa is built on them, since
    // it takes its paths and port from here. With servico false the port is a real number but has
    // no listener.
    explicit Instalacao(const char* origem = KIV_FAKE_AUTTAR, bool servico = true)
    {
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        biblioteca = pasta() + QStringLiteral("bin/ctfclient.dll");
        EXPECT_TRUE(QFile::copy(QString::fromLocal8Bit(origem), biblioteca));
        QFile cfg(pasta() + QStringLiteral("bin/configCTFClient.xml"));
        cfg.open(QIODevice::WriteOnly);
        cfg.write(kConfig);
        cfg.close();
        QFile sh(pasta() + QStringLiteral("bin/ctf-client-desktop.sh"));
        sh.open(QIODevice::WriteOnly);
        sh.write("exit 0\n");
        sh.close();
        // The test opens the same file the component will load, so both share one loaded library
        // and its state. Steps queued through these functions come back out of the component's own
        // calls, and chamadas shows what the component sent.
        controle.setFileName(biblioteca);
        // The library stays in the process once loaded, so the function pointers resolved below
        // remain valid even if the component unloads it.
        controle.setLoadHints(QLibrary::PreventUnloadHint);
        EXPECT_TRUE(controle.load()) << controle.errorString().toStdString();
        limpar = reinterpret_cast<void (*)()>(controle.resolve("FakeAuttar_Limpar"));
        retorno = reinterpret_cast<void (*)(const char*, const char*)>(controle.resolve("FakeAuttar_Retorno"));
        passo = reinterpret_cast<void (*)(const char*, const char*, const char*, const char*, const char*)>(
            controle.resolve("FakeAuttar_Passo"));
        chamadas = reinterpret_cast<const char* (*)()>(controle.resolve("FakeAuttar_Chamadas"));
        limparChamadas = reinterpret_cast<void (*)()>(controle.resolve("FakeAuttar_LimparChamadas"));
        // resolve gives null for a function the library does not export. The check lets an
        // installation be built on a library without the control functions, but cmd, resposta and
        // lidas must not be used with it then.
        if (limpar)
            limpar();
        if (servico) {
            // Port 0 lets the system choose a free port, so tests do not compete for a fixed one.
            EXPECT_TRUE(servidor.listen(QHostAddress::LocalHost, 0));
        } else {
            // A port nobody listens on.
            QTcpServer s;
            // s closes at the end of this block, which leaves porta naming a port that was free a
            // moment ago and has no listener.
            EXPECT_TRUE(s.listen(QHostAddress::LocalHost, 0));
            porta = s.serverPort();
        }
        if (servico)
            porta = servidor.serverPort();
    }
    QString pasta() const { return dir.path() + QLatin1Char('/'); }
    // The recorded calls come as one text, each call with its arguments between bars and a closing
    // semicolon. It grows until limparChamadas empties it, so tests clear it before the part they
    // compare.
    QString lidas() const { return QString::fromLatin1(chamadas()); }
    // One command the continuation hands back.
    void cmd(const char* comando, const char* sub = "0000", const char* buffer = "", const char* display = "0",
             const char* res = "99")
    {
        // The result goes first here but is the last parameter of cmd, since ordinary steps keep
        // the default 99, with which the dialogue goes on.
        passo(res, comando, sub, buffer, display);
    }
    // The library's answer: subfields, the last with result 0.
    void resposta(const std::vector<std::pair<const char*, const char*>>& campos)
    {
        // The last field carries result 00, which ends the command loop; the ones before it keep
        // 99. An empty list queues nothing, and so no end either.
        for (std::size_t i = 0; i < campos.size(); ++i)
            cmd("00", campos[i].first, campos[i].second, "0", i + 1 == campos.size() ? "00" : "99");
    }
    void aprovar(const char* nsu = "000777")
    {
        // An approval as the service would report it. 7000 with 0 approves, 7005 is in cents, so
        // 1050 is 10.50, and the backslashes in 7302 split the receipt into three lines. The date
        // in 7311 has the day first and comes back as 20240110 when the sale is confirmed. The
        // card number and expiry are included so that tests can check they do not reach the disk.
        resposta({{"7000", "0"}, {"7001", "223"}, {"7005", "1050"}, {"7006", kPAN}, {"7010", kValidade}, {"7031", nsu},
                  {"7095", "AUT1"}, {"7302", "LOJA X\\VIA CLIENTE\\R$ 10,50"}, {"7311", "10012024"}, {"7312", "123000"},
                  {"7942", "REDE X"}});
    }

    // Declared first and therefore destroyed last: the folder goes only after the socket and the
    // library handle.
    QTemporaryDir dir;
    QString biblioteca;
    QLibrary controle;
    QTcpServer servidor;
    quint16 porta = 0;
    void (*limpar)() = nullptr;
    void (*retorno)(const char*, const char*) = nullptr;
    void (*passo)(const char*, const char*, const char*, const char*, const char*) = nullptr;
    const char* (*chamadas)() = nullptr;
    void (*limparChamadas)() = nullptr;
};

// A till set up on an installation: it configures the component, answers its events from the lists
// below and records what it was shown. It keeps a reference, so the Instalacao has to outlive it.
// Building a second Caixa on the same one acts as a restart of the program, because the work
// folder and log stay there.
struct Caixa {
    explicit Caixa(Instalacao& inst, bool confirmarAutomaticamente = true) : p(inst), tef(inst.pasta())
    {
        tef.setModelo(TZUDaTEFAPITipo::tefAuttar);
        tef.setPathDLL(inst.biblioteca);
        tef.setDiretorioTrabalho(p.pasta() + QStringLiteral("tef"));
        tef.ArqLOG = p.pasta() + QStringLiteral("tef.log");
        tef.ConfirmarTransacaoAutomaticamente = confirmarAutomaticamente;
        // The codes are given short and the CNPJ with its punctuation; the component brings them
        // into shape. In the settings file company 12 becomes 00012, branch 3 becomes 0003,
        // terminal 7 becomes 007, port 3 becomes COM3, and the CNPJ keeps its digits.
        tef.DadosEstabelecimento.CNPJ = QStringLiteral("11.222.333/0001-81");
        tef.DadosTerminal.CodEmpresa = QStringLiteral("12");
        tef.DadosTerminal.CodFilial = QStringLiteral("3");
        tef.DadosTerminal.CodTerminal = QStringLiteral("7");
        tef.DadosTerminal.EnderecoServidor = QStringLiteral("127.0.0.1:%1").arg(inst.porta);
        tef.DadosTerminal.PortaPinPad = QStringLiteral("3");
        tef.DadosTerminal.Operador = QStringLiteral("operador1");
        tef.DadosTerminal.Senha = QString::fromLatin1(kSenha);
        tef.DadosAutomacao.setNomeAplicacao(QStringLiteral("Kiv"));
        tef.DadosAutomacao.setVersaoAplicacao(QStringLiteral("1.0"));
        // The handlers capture this, so a Caixa has to stay where it was built and must not be
        // copied or moved.
        tef.QuandoFinalizarOperacao = [this](TZUDaTEFResp& r) { finalizadas << r.Sucesso; };
        // A message is recorded as text, screen and time joined by bars. Empty messages, which
        // carry no text to compare, are left out.
        tef.QuandoExibirMensagem = [this](const QString& m, TZUDaTEFAPITela t, int ms) {
            if (!m.isEmpty())
                mensagens << QStringLiteral("%1|%2|%3").arg(m).arg(static_cast<int>(t)).arg(ms);
        };
        tef.QuandoPerguntarMenu = [this](const QString& titulo, const QStringList& opcoes, int& item) {
            menus << titulo + QLatin1Char(':') + opcoes.join(QLatin1Char(';'));
            // With no choice queued, item keeps the value the component gave it. A queued number
            // is the position in the list counted from 0, not the number shown in the option.
            if (!escolhas.isEmpty())
                item = escolhas.takeFirst();
        };
        tef.QuandoPerguntarCampo = [this](const TZUDaTEFAPIDefinicaoCampo& d, QString& r, bool&, bool& cancelado) {
            campos << d;
            // A null string in respostas means the operator cancels, while an empty but non-null
            // one would be an answer. A question with nothing queued also cancels, so an
            // unexpected one ends the dialogue instead of repeating it.
            if (respostas.isEmpty() || respostas.first().isNull()) {
                cancelado = true;
                if (!respostas.isEmpty())
                    respostas.removeFirst();
                return;
            }
            r = respostas.takeFirst();
        };
        // Empty data is recorded too, because that is how the component asks for the code to be
        // taken off the screen.
        tef.QuandoExibirQRCode = [this](const QString& dados) { qrcodes << dados; };
        // The pauses are noted down instead of waited out, which keeps the tests quick and lets
        // them check the lengths.
        api().Aguardar = [this](int ms) { pausas << ms; };
    }
    TZUDaTEFAuttarAPI& api() { return GetTEFAuttarAPI(); }
    void iniciar()
    {
        // Queued before Inicializar because the authentication runs inside it and takes the next
        // steps from the library. Queued later, this answer would be left over for the first sale.
        p.resposta({{"7000", "0"}}); // the terminal's authentication
        tef.Inicializar();
        // Drops the calls of the start, so that lidas begins with the operation under test.
        p.limparChamadas();
    }
    // With these defaults neither the card type nor the financing is given, and the sale goes out
    // as operation 222.
    bool pagar(const char* venda = "V123", const char* valor = "10.50", const TZUDaTEFTiposCartao& cartoes = {},
               TZUDaTEFModalidadeFinanciamento fin = TZUDaTEFModalidadeFinanciamento::tefmfNaoDefinido,
               quint8 parcelas = 0, TZUDaTEFModalidadePagamento modalidade = TZUDaTEFModalidadePagamento::tefmpCartao,
               const QString& adicionais = {})
    {
        return tef.EfetuarPagamento(QString::fromLatin1(venda), Decimal::parse(QString::fromLatin1(valor)), modalidade,
                                    cartoes, fin, parcelas, {}, adicionais);
    }

    Instalacao& p;
    TZUDaTEFAPI tef;
    QList<bool> finalizadas;
    QStringList mensagens, menus, qrcodes, respostas;
    QList<TZUDaTEFAPIDefinicaoCampo> campos;
    QList<int> escolhas, pausas;
};

// Gives the message of a component error, or a null text when none is thrown. Other exceptions
// pass through and make the test fail, so an empty result really means that f finished or threw an
// error without text.
QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaTEFErro& e) {
        return e.mensagem();
    }
    return QString();
}

// Every file under the folder holding the text (digits not inside a longer number).
QStringList arquivosCom(const QString& pasta, const QByteArray& texto)
{
    // The digit checks on both sides keep a short value from matching by chance inside a longer
    // number: 0931 is found in "x0931;" but not in 109312.
    const QRegularExpression re(QStringLiteral("(?<!\\d)") + QRegularExpression::escape(QString::fromLatin1(texto))
                                + QStringLiteral("(?!\\d)"));
    QStringList r;
    QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString nome = it.next();
        // The library was copied here by the test itself, so its bytes say nothing about what the
        // component wrote.
        if (nome.endsWith(QLatin1String(".dll")))
            continue;
        QFile f(nome);
        // Latin-1 turns each byte into one character, so a file with binary content can be
        // searched as well.
        if (f.open(QIODevice::ReadOnly) && QString::fromLatin1(f.readAll()).contains(re))
            r << f.fileName();
    }
    return r;
}

// Covers the log, the work folder and the settings file in one search. Comparing with an empty
// list makes a failure print the names of the files that hold the value.
void semSegredos(const Instalacao& p)
{
    for (const char* segredo : {kPAN, kValidade, kSenha})
        EXPECT_EQ(arquivosCom(p.pasta(), segredo), QStringList()) << segredo;
}

// The start calls carry the current day in this form, while the confirmation carries the date of
// the sale.
QString hoje()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

TEST(Auttar, LoadStartAndServiceErrors)
{
    {
        // This library lacks finalizaTransacaoCTF, and the error has to name both the method and
        // the file.
        Instalacao p(KIV_FAKE_AUTTAR_INCOMPLETA);
        Caixa caixa(p);
        EXPECT_EQ(erroDe([&] { caixa.tef.Inicializar(); }),
                  QStringLiteral("Erro ao carregar método: finalizaTransacaoCTF da biblioteca: ") + p.biblioteca);
    }
    {
        Instalacao p;
        QFile::remove(p.biblioteca);
        Caixa caixa(p);
        // With a folder as the path, the component looks for its three known names under bin, and
        // the error lists them along with the place searched. The installation had already loaded
        // its library; only the file on disk is gone.
        caixa.tef.setPathDLL(p.pasta());
        EXPECT_EQ(erroDe([&] { caixa.tef.Inicializar(); }),
                  QStringLiteral("Arquivo da CTFClient: \"ctfclient.dll, libctfclient.so, ctfclient.so\", não encontrado em: %1bin/")
                      .arg(p.pasta()));
    }
    // An empty path and a relative one get the same refusal, although the relative one names the
    // right file under the installation: a complete path is required.
    for (const QString& caminho : {QString(), QStringLiteral("bin/ctfclient.dll")}) {
        Instalacao p;
        Caixa caixa(p);
        caixa.tef.setPathDLL(caminho);
        EXPECT_EQ(erroDe([&] { caixa.tef.Inicializar(); }),
                  QStringLiteral("Caminho da biblioteca ctfclient.dll não configurado: informe o caminho completo"));
    }
    {
        Instalacao p;
        Caixa caixa(p);
        // The branch code is what the message calls CodLoja. Clearing it after the constructor
        // leaves the other settings in place, so this one alone causes the error.
        caixa.tef.DadosTerminal.CodFilial.clear();
        EXPECT_EQ(erroDe([&] { caixa.tef.Inicializar(); }), QStringLiteral("Parâmetro CodLoja não informado"));
    }
    {
        // Not listening: three starts, each followed by a pause, the settings written on the first.
        Instalacao p(KIV_FAKE_AUTTAR, false);
        Caixa caixa(p);
        EXPECT_EQ(erroDe([&] { caixa.tef.Inicializar(); }), QStringLiteral("O Serviço CTFClient não pode ser iniciado"));
        EXPECT_EQ(caixa.pausas, (QList<int>{500, 500, 500}));
        // The service is checked before the library is used, so a start that fails here makes no
        // call.
        EXPECT_EQ(p.lidas(), QString());
        QFile f(p.pasta() + QStringLiteral("bin/configCTFClient.xml"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(f.readAll());
        // The existing "estabelecimento" is replaced and "outro" survives. The others were not in
        // the file and have to be added, including the serial port.
        for (const char* s : {"<Parameter name=\"estabelecimento\">00012</Parameter>", "<Parameter name=\"outro\">fica</Parameter>",
                              "<Parameter name=\"loja\">0003</Parameter>", "<Parameter name=\"terminal\">007</Parameter>",
                              "<Parameter name=\"cnpj\">11222333000181</Parameter>", "<Parameter name=\"homologacao\">true</Parameter>",
                              "<Parameter name=\"tipointegracao\">dll</Parameter>", "<Parameter name=\"portaSerial\">COM3</Parameter>"})
            EXPECT_TRUE(xml.contains(QString::fromLatin1(s))) << s << "\n" << xml.toStdString();
        // The variable names the installation folder, not its bin and without the final slash, and
        // it is set even though the start failed.
        EXPECT_EQ(qEnvironmentVariable("CTFCLIENT_HOME"), p.dir.path());
    }
}

// On Linux the vendor's library goes by its Linux names; the settings may also name the file itself.
// Whichever name it has, that file is the one loaded and the client starts.
TEST(Auttar, LibraryFoundByItsLinuxNamesOrTheFileTheSettingsName)
{
    struct Caso {
        const char* nome;
        bool arquivoNaConfiguracao; // the settings give the file, not the folder
    };
    const Caso casos[] = {
        {"libctfclient.so", false},
        {"ctfclient.so", false},
        {"minha_biblioteca.so", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Instalacao p;
        // Moved, not copied: the same file the test drives.
        const QString arquivo = p.pasta() + QStringLiteral("bin/") + QString::fromLatin1(c.nome);
        // On Linux the loader recognises a loaded library by the file, not by its name, so the
        // component gets the one the test already opened. A copy would be loaded a second time
        // with its own queue, and the answer that iniciar queues would not reach the component.
        ASSERT_TRUE(QFile::rename(p.biblioteca, arquivo));
        Caixa caixa(p);
        caixa.tef.setPathDLL(c.arquivoNaConfiguracao ? arquivo : p.pasta());
        EXPECT_EQ(erroDe([&] { caixa.iniciar(); }), QString());
        EXPECT_TRUE(caixa.tef.Inicializado());
        QFile log(p.pasta() + QStringLiteral("tef.log"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        // Starting could also succeed with some other file; the path in the log shows which one
        // was loaded.
        EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("LoadLibFunctions - ") + arquivo));
    }
}

TEST(Auttar, StartArgumentsAndTerminalAuthentication)
{
    struct Caso {
        const char* nome;
        QString parametros;
        QString esperado;
    };
    const QString pin = QStringLiteral("params-pinpad=043COM3,TEF ZUDA,DIGITE A SENHA,PROCESSANDO...");
    // Without parameters the connection is HTTPS, the terminal's codes go out as twelve zeros and
    // an authentication follows. With suporte-https=0 the codes themselves are sent, in widths of
    // five, four and three: 12, A3 and B7 give "00012  A3 B7". Digits are filled with zeros and
    // codes with letters with blanks.
    const Caso casos[] = {
        {"HTTPS", QString(), QStringLiteral("000000000000|1.0       |Kiv                 |00|127.0.0.1      %1HTTPS|0|0|1|[suporte-https=1;") + pin + QStringLiteral("]")},
        {"TCP", QStringLiteral("[suporte-https=0]"),
         QStringLiteral("00012  A3 B7|1.0       |Kiv                 |01|127.0.0.1      %1TCP |0|0|1|[suporte-https=0;") + pin + QStringLiteral("]")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Instalacao p;
        Caixa caixa(p);
        caixa.tef.DadosTerminal.ParamComunicacao = c.parametros;
        caixa.tef.DadosTerminal.CodFilial = QStringLiteral("A3");
        caixa.tef.DadosTerminal.CodTerminal = QStringLiteral("B7");
        // Queued for both cases, but the TCP start does not authenticate and leaves it unused.
        p.resposta({{"7000", "0"}});
        caixa.tef.Inicializar();
        const QString lidas = p.lidas();
        // The port is filled to five digits, the width it has in the address part of the call.
        const QString inicio = QStringLiteral("iniciaClientCTF(")
                               + c.esperado.arg(QStringLiteral("%1").arg(p.porta, 5, 10, QLatin1Char('0'))) + QStringLiteral(");");
        EXPECT_TRUE(lidas.startsWith(inicio)) << lidas.toStdString() << "\n" << inicio.toStdString();
        const bool autenticou = lidas.contains(QStringLiteral(
            "iniciaTransacaoCTFext(801|000000000000|                    |%1|01|[7917=operador1;7918=s3cr3tA;7919=11222333000181]);")
                                                   .arg(hoje()));
        // Checked both ways: the authentication must be there with HTTPS and must be missing with
        // TCP.
        EXPECT_EQ(autenticou, c.parametros.isEmpty()) << lidas.toStdString();
        // The password goes to the library, never to the log.
        semSegredos(p);
    }

    Instalacao p;
    Caixa caixa(p);
    TZUDaTEFAuttarAPI& api = caixa.api();
    // The code is brought to five characters: digits are filled with zeros, letters with blanks,
    // and a longer code keeps its first five.
    for (const auto& [entrada, guardado] : {std::pair{"12", "00012"}, std::pair{"AB", "   AB"}, std::pair{"9876543", "98765"}}) {
        api.setCodEstabelecimento(QString::fromLatin1(entrada));
        EXPECT_EQ(api.CodEstabelecimento(), QString::fromLatin1(guardado));
    }
    api.setEnderecoTCP(QStringLiteral("LOCALHOST"));
    EXPECT_EQ(api.EnderecoTCP(), QStringLiteral("127.0.0.1"));
    // Amounts go out as twelve digits of cents. Half a cent does not round up here: 10.005 gives
    // 1000 cents, unlike setAsFloat, which turns 1.005 into 101.
    EXPECT_EQ(TZUDaTEFAuttarAPI::ValorCentavos(Decimal::parse(u"10.005")), QStringLiteral("000000001000"));
    EXPECT_EQ(TZUDaTEFAuttarAPI::ValorCentavos(Decimal::parse(u"0.1")), QStringLiteral("000000000010"));
    // A folder given as the "bin" that holds the library names the installation above it.
    api.setPathCTFClient(p.pasta() + QStringLiteral("bin"));
    EXPECT_EQ(api.PathCTFClient(), p.pasta());
}

TEST(Auttar, SaleDialogueCallsAndResponse)
{
    Instalacao p;
    Caixa caixa(p);
    caixa.iniciar();
    // The whole dialogue is queued before the sale, since pagar runs the command loop to its end
    // before it returns. The message comes first because its text later serves as the title of the
    // menus.
    p.cmd("01", "0000", "INSIRA OU;PASSE O CARTAO;", "2");
    p.cmd("07", "7005", "12", "0");
    p.cmd("05", "0000", "1:A VISTA;7:PARCELADO");
    // A command 04 brings no options; the component asks it as a yes or no menu of its own.
    p.cmd("04");
    p.cmd("07", "7010", "4", "0");
    p.aprovar();
    // Used in the order of the two questions. The amount goes back as bare cents, 45,67 as 4567,
    // while the expiry goes back as typed.
    caixa.respostas = {QStringLiteral("45,67"), QStringLiteral("09/31")};
    // Position 1 picks "7:PARCELADO", and the 7 before the colon is what returns to the library.
    // Position 0 of the second menu is "1:SIM" and returns 1.
    caixa.escolhas = {1, 0};
    ASSERT_TRUE(caixa.pagar());
    const QString lidas = p.lidas();
    // Each continuation carries the reply to the command before it, so the list starts with an
    // empty one that asks for the first command. A message needs no data and is answered with an
    // empty buffer.
    const QString esperado =
        QStringLiteral("iniciaTransacaoCTFext(222|000000001050|V123                |%1|01|[]);"
                       "continua(00|0000||0);continua(01|0000||0);continua(07|7005|4567|0);"
                       "continua(05|0000|7|0);continua(04|0000|1|0);continua(07|7010|09/31|0);")
            .arg(hoje());
    EXPECT_TRUE(lidas.startsWith(esperado)) << lidas.toStdString();
    // Automatic confirmation makes this the last call. It carries the sale's number in two digits
    // and the date the service reported, 10 January 2024, not the current day.
    EXPECT_TRUE(lidas.endsWith(QStringLiteral("finalizaTransacaoCTFext(1|01|20240110|[]);"))) << lidas.toStdString();
    // Semicolons in the library's text become line breaks, and the one at the end leaves no empty
    // line.
    EXPECT_TRUE(caixa.mensagens.contains(QStringLiteral("INSIRA OU\nPASSE O CARTAO|2|-1")));
    EXPECT_EQ(caixa.menus, (QStringList{QStringLiteral("INSIRA OU\nPASSE O CARTAO:1:A VISTA;7:PARCELADO"),
                                        QStringLiteral("INSIRA OU\nPASSE O CARTAO:1:SIM;2:NAO")}));
    ASSERT_EQ(caixa.campos.size(), 2);
    EXPECT_EQ(caixa.campos[0].MascaraDeCaptura, QStringLiteral("@@@@@@,@@"));
    EXPECT_EQ(caixa.campos[0].TipoDeEntrada, TZUDaTEFAPITiposEntrada::tedNumerico);
    EXPECT_EQ(caixa.campos[1].ValidacaoDado, TZUDaTEFAPIValidacaoDado::valdMesAno);

    TZUDaTEFResp& r = caixa.tef.UltimaRespostaTEF();
    EXPECT_TRUE(r.Sucesso);
    EXPECT_TRUE(r.Credito);
    EXPECT_EQ(r.ValorTotal, Decimal::parse(u"10.50"));
    EXPECT_EQ(r.NSU, QStringLiteral("000777"));
    EXPECT_EQ(r.Rede, QStringLiteral("REDE X"));
    // The response holds the masked number although the library sent the full one.
    EXPECT_EQ(r.PAN(), QStringLiteral("411122******4444"));
    EXPECT_EQ(r.ImagemComprovante1aVia,
              (QStringList{QStringLiteral("LOJA X"), QStringLiteral("VIA CLIENTE"), QStringLiteral("R$ 10,50")}));
    // Put together from two fields, the date 10012024 and the time 123000.
    EXPECT_EQ(r.DataHoraTransacaoHost, QDateTime(QDate(2024, 1, 10), QTime(12, 30)));
    EXPECT_EQ(caixa.finalizadas, QList<bool>{true});
    semSegredos(p);
}

TEST(Auttar, DeclineAndCancel)
{
    {
        Instalacao p;
        Caixa caixa(p);
        caixa.iniciar();
        p.resposta({{"7000", "5"}});
        EXPECT_FALSE(caixa.pagar());
        EXPECT_EQ(caixa.tef.UltimaRespostaTEF().TextoEspecialOperador,
                  QStringLiteral("Erro CTF: 5 - Transação não autorizada."));
        // A declined sale leaves nothing to settle: it is neither confirmed nor undone, and its
        // response is not kept in the list.
        EXPECT_FALSE(p.lidas().contains(QStringLiteral("finalizaTransacaoCTFext")));
        EXPECT_EQ(caixa.tef.RespostasTEF().Count(), 0);
    }
    struct Caso {
        const char* nome;
        bool cancelaCampo, cancelaMenu, cancelaEspera;
        QString devolvido; // the call that carries the cancel back
    };
    // Whichever way the operator cancels, the library is told by a continuation with command 08
    // that repeats the field and buffer of the step being cancelled, such as 7005 and 12 for the
    // amount.
    for (const Caso& c : {Caso{"value", true, false, false, QStringLiteral("continua(08|7005|12|0);")},
                          Caso{"menu", false, true, false, QStringLiteral("continua(08|0000|1:A;2:B|0);")},
                          Caso{"wait", false, false, true, QStringLiteral("continua(08|0000||0);")}}) {
        SCOPED_TRACE(c.nome);
        Instalacao p;
        Caixa caixa(p);
        // The handler is asked while the component waits and answers true in the "wait" case
        // alone, so the other two cancel through their own events.
        caixa.tef.QuandoEsperarOperacao = [&](TZUDaTEFAPIOperacaoAPI, bool& cancelar) { cancelar = c.cancelaEspera; };
        caixa.iniciar();
        if (c.cancelaCampo) {
            p.cmd("07", "7005", "12");
            caixa.respostas = {QString()};
        }
        if (c.cancelaMenu) {
            p.cmd("05", "0000", "1:A;2:B");
            // Minus one is no position in the list and stands for leaving the menu without a
            // choice.
            caixa.escolhas = {-1};
        }
        if (c.cancelaEspera)
            p.cmd("08");
        // The library still ends the dialogue after a cancel, so the component has to go on
        // reading until this result and may not stop at its own 08.
        p.resposta({{"7000", "6"}});
        EXPECT_FALSE(caixa.pagar());
        EXPECT_TRUE(p.lidas().contains(c.devolvido)) << p.lidas().toStdString();
        EXPECT_FALSE(caixa.tef.UltimaRespostaTEF().Sucesso);
    }
}

TEST(Auttar, OperationCodesAndTransactionNumbers)
{
    using T = TZUDaTEFTipoCartao;
    using F = TZUDaTEFModalidadeFinanciamento;
    using M = TZUDaTEFModalidadePagamento;
    struct Caso {
        const char* nome;
        TZUDaTEFTiposCartao cartoes;
        F fin;
        quint8 parcelas;
        M modalidade;
        QString adicionais;
        QString inicio;
    };
    // Card type, financing and payment kind together select the operation code, the first number
    // of the call. A voucher needs its code in the additional data: 7001=205 makes the operation
    // 205, and without it the sale goes out as 222, as when no card type is given.
    const Caso casos[] = {
        {"credit", {T::teftcCredito}, F::tefmfNaoDefinido, 0, M::tefmpCartao, {}, QStringLiteral("(223|")},
        {"credit in cash", {T::teftcCredito, T::teftcDebito}, F::tefmfAVista, 0, M::tefmpCartao, {}, QStringLiteral("(112|")},
        {"credit by the shop", {T::teftcCredito}, F::tefmfParceladoEstabelecimento, 3, M::tefmpCartao, {},
         QStringLiteral("(113|")},
        {"debit", {T::teftcDebito}, F::tefmfNaoDefinido, 0, M::tefmpCartao, {}, QStringLiteral("(224|")},
        {"post-dated debit", {T::teftcDebito}, F::tefmfPredatado, 0, M::tefmpCartao, {}, QStringLiteral("(103|")},
        {"voucher, code given", {T::teftcVoucher}, F::tefmfNaoDefinido, 0, M::tefmpCartao, QStringLiteral("[7001=205;7100=X]"),
         QStringLiteral("(205|")},
        {"voucher", {T::teftcVoucher}, F::tefmfNaoDefinido, 0, M::tefmpCartao, {}, QStringLiteral("(222|")},
        {"cheque", {}, F::tefmfNaoDefinido, 0, M::tefmpCheque, {}, QStringLiteral("(129|")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Instalacao p;
        Caixa caixa(p);
        caixa.iniciar();
        p.aprovar();
        EXPECT_TRUE(caixa.pagar("V1", "10.50", c.cartoes, c.fin, c.parcelas, c.modalidade, c.adicionais));
        EXPECT_TRUE(p.lidas().startsWith(QStringLiteral("iniciaTransacaoCTFext") + c.inicio)) << p.lidas().toStdString();
        // The number of instalments is sent in two digits, so 3 becomes 03.
        if (c.parcelas > 0) {
            EXPECT_TRUE(p.lidas().contains(QStringLiteral("|[7008=03]);"))) << p.lidas().toStdString();
        }
        // The additional data is passed on whole, including the 7001 that was already used as the
        // operation code.
        if (!c.adicionais.isEmpty()) {
            EXPECT_TRUE(p.lidas().contains(QStringLiteral("|[7001=205;7100=X]);"))) << p.lidas().toStdString();
        }
    }

    // Without automatic confirmation the third payment of a sale is number 3 and confirmed as 3.
    Instalacao p;
    // Confirmation is turned off because the number grows with the payments of one sale that are
    // still open.
    Caixa caixa(p, false);
    caixa.iniciar();
    for (int i = 1; i <= 3; ++i) {
        p.limparChamadas();
        // A different NSU for each payment, 000771 to 000773, lets the finalization below pick out
        // one of them.
        p.aprovar(QStringLiteral("00077%1").arg(i).toLatin1().constData());
        ASSERT_TRUE(caixa.pagar("V9", "5"));
        EXPECT_TRUE(p.lidas().contains(QStringLiteral("|%1|0%2|[]);").arg(hoje()).arg(i))) << p.lidas().toStdString();
        EXPECT_EQ(caixa.tef.UltimaRespostaTEF().Finalizacao, QString::number(i));
    }
    p.limparChamadas();
    caixa.tef.FinalizarTransacao(QStringLiteral("REDE X"), QStringLiteral("000773"), QStringLiteral("3"),
                                 TZUDaTEFStatusTransacao::tefstsSucessoManual);
    // The whole record is compared, so the other two payments must have stayed untouched.
    EXPECT_EQ(p.lidas(), QStringLiteral("finalizaTransacaoCTFext(1|03|20240110|[]);"));

    // "No transaction to confirm" is no error; any other code is, with its text.
    for (const auto& [codigo, erro] : {std::pair{"18", ""}, std::pair{"03", "Erro CTF: 3 - Retornado pela CTFClient"}}) {
        // Sets the code that the library's function returns. The message shows it as a number, so
        // "03" appears as 3.
        p.retorno("finalizaTransacaoCTFext", codigo);
        EXPECT_EQ(erroDe([&] { caixa.api().FinalizarTransacaoCTF(true, 1, QDateTime()); }), QString::fromUtf8(erro));
    }
}

TEST(Auttar, AdministrativeMenuAndPix)
{
    Instalacao p;
    Caixa caixa(p);
    caixa.iniciar();
    // Positions count from 0 while the menu's own numbers count from 1, so 11 is the twelfth
    // option, which goes out as operation 228.
    caixa.escolhas = {11};
    p.resposta({{"7000", "0"}, {"7029", "CONFIG OK"}});
    EXPECT_TRUE(caixa.tef.EfetuarAdministrativa(TZUDaTEFOperacao::tefopAdministrativo, QStringLiteral("ADM")));
    EXPECT_TRUE(caixa.menus.first().startsWith(QStringLiteral("Selecione uma opção::1  Cancelamento Genérico;")))
        << caixa.menus.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(p.lidas().startsWith(QStringLiteral("iniciaTransacaoCTFext(228|"))) << p.lidas().toStdString();
    EXPECT_TRUE(caixa.mensagens.contains(QStringLiteral("Comunicação com CTFClient, OK|1|0")));

    // The text form takes the name of an operation and the other one the enumeration value; an
    // unknown name and an operation this client lacks end in the same message.
    EXPECT_EQ(erroDe([&] { caixa.tef.EfetuarAdministrativa(QStringLiteral("abc"), QStringLiteral("ADM")); }),
              QStringLiteral("Função Administrativa: abc não suportada por: TZUDaTEFAPIClassAuttar"));
    EXPECT_EQ(erroDe([&] { caixa.tef.EfetuarAdministrativa(TZUDaTEFOperacao::tefopVersao, QStringLiteral("ADM")); }),
              QStringLiteral("Função Administrativa: tefopVersao não suportada por: TZUDaTEFAPIClassAuttar"));

    // The PIX refund asks NSU, amount and date; a date that is not one stops before the library.
    p.limparChamadas();
    caixa.escolhas = {9};
    // The answers follow the order of the questions: NSU, amount and date as day, month and
    // two-digit year. 31 February does not exist, so the refund stops with nothing sent.
    caixa.respostas = {QStringLiteral("123"), QStringLiteral("45,67"), QStringLiteral("310224")};
    EXPECT_EQ(erroDe([&] { caixa.tef.EfetuarAdministrativa(TZUDaTEFOperacao::tefopAdministrativo, QStringLiteral("ADM")); }),
              QStringLiteral("Data Inválida"));
    EXPECT_EQ(p.lidas(), QString());
    caixa.escolhas = {9};
    // 2024 is a leap year, so 29 February passes and is sent as 29022024.
    caixa.respostas = {QStringLiteral("123"), QStringLiteral("45,67"), QStringLiteral("290224")};
    // This answer has no 7000; the 0 in 7015 is what makes the refund succeed.
    p.resposta({{"7015", "0"}, {"7385", "PIX DEVOLVIDO"}});
    EXPECT_TRUE(caixa.tef.EfetuarAdministrativa(TZUDaTEFOperacao::tefopAdministrativo, QStringLiteral("ADM")));
    EXPECT_TRUE(p.lidas().startsWith(QStringLiteral("iniciaTransacaoCTFext(431|000000004567|"))) << p.lidas().toStdString();
    // The NSU is filled to six digits, so 123 goes out as 000123.
    EXPECT_TRUE(p.lidas().contains(QStringLiteral("|[7012=000123;7161=29022024]);"))) << p.lidas().toStdString();
    EXPECT_TRUE(caixa.mensagens.contains(QStringLiteral("PIX DEVOLVIDO|0|0")));
}

TEST(Auttar, StoppedAfterTheApprovalIsSettledAtTheNextStart)
{
    struct Caso {
        const char* nome;
        TZUDaTEFTratamentoTransacaoPendente tratamento;
        QString esperado;
    };
    // The first argument of the call tells the two outcomes apart: 1 confirms the charge and 0
    // undoes it. The number and date have to come from what the first run left on disk.
    for (const Caso& c : {Caso{"confirm", TZUDaTEFTratamentoTransacaoPendente::tefpenConfirmar,
                               QStringLiteral("finalizaTransacaoCTFext(1|01|20240110|[]);")},
                          Caso{"undo", TZUDaTEFTratamentoTransacaoPendente::tefpenEstornar,
                               QStringLiteral("finalizaTransacaoCTFext(0|01|20240110|[]);")}}) {
        SCOPED_TRACE(c.nome);
        Instalacao p;
        {
            // Without automatic confirmation the approved sale stays open, and leaving the block
            // destroys the component before anything settles it.
            Caixa caixa(p, false);
            caixa.iniciar();
            p.aprovar();
            ASSERT_TRUE(caixa.pagar());
            EXPECT_FALSE(p.lidas().contains(QStringLiteral("finalizaTransacaoCTFext")));
        } // the program stops here, the charge left in the work folder
        semSegredos(p);
        // The first restart has to settle the charge and the second must find nothing, which shows
        // that the pending record is removed once it has been dealt with.
        for (int reinicio = 1; reinicio <= 2; ++reinicio) {
            SCOPED_TRACE(reinicio);
            Caixa caixa(p, false);
            // Has to be set before Inicializar, because the pending charge is settled during the
            // start.
            caixa.tef.setTratamentoTransacaoPendente(c.tratamento);
            p.resposta({{"7000", "0"}});
            // The library and its record outlive the Caixa, so calls from the run before would
            // otherwise be counted for this one.
            p.limparChamadas();
            caixa.tef.Inicializar();
            const QString lidas = p.lidas();
            EXPECT_EQ(lidas.count(QStringLiteral("finalizaTransacaoCTFext(")), reinicio == 1 ? 1 : 0) << lidas.toStdString();
            if (reinicio == 1) {
                EXPECT_TRUE(lidas.contains(c.esperado)) << lidas.toStdString();
            }
        }
        semSegredos(p);
    }
}

// No library is needed here: the fields are written straight into the content, and
// ConteudoToProperty turns them into properties.
TEST(Auttar, ResponseFieldsReadBack)
{
    TZUDaTEFRespAuttar r;
    r.Conteudo().GravaInformacao(7000, 0, QStringLiteral("0"));
    r.Conteudo().GravaInformacao(7302, 0, QStringLiteral("A\\B\\C"));
    // In this field the line separator is #, while the receipt in 7302 uses a backslash.
    r.Conteudo().GravaInformacao(7385, 0, QStringLiteral("LINHA1#LINHA2"));
    // The doubled backslash puts the four characters \xC9 into the field as text; the response has
    // to decode them into É.
    r.Conteudo().GravaInformacao(7309, 0, QStringLiteral("CAF\\xC9"));
    r.Conteudo().GravaInformacao(899, 3, QStringLiteral("2"));
    r.ConteudoToProperty();
    EXPECT_TRUE(r.Sucesso);
    EXPECT_EQ(r.ImagemComprovante1aVia, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(r.QtdLinhasComprovante, 3);
    EXPECT_EQ(r.TextoEspecialOperador, QStringLiteral("LINHA1\nLINHA2"));
    EXPECT_EQ(r.Instituicao, QStringLiteral("CAFÉ"));
    EXPECT_EQ(r.Finalizacao, QStringLiteral("2"));
    EXPECT_FALSE(r.Confirmar);

    // Only a real 0 approves.
    for (const char* resultado : {"", "x"}) {
        TZUDaTEFRespAuttar n;
        n.Conteudo().GravaInformacao(QStringLiteral("7000-000"), QString::fromLatin1(resultado));
        n.Conteudo().GravaInformacao(7031, 0, QStringLiteral("1"));
        n.ConteudoToProperty();
        EXPECT_FALSE(n.Sucesso) << resultado;
    }
}

TEST(Auttar, CancellationPinPadDataQrCodeAndAbort)
{
    Instalacao p;
    Caixa caixa(p);
    caixa.iniciar();
    p.resposta({{"7000", "0"}});
    // The NSU is filled to six digits, the date goes out with the day first, and the authorisation
    // code takes the place of the sale's number, filled with blanks to twenty characters.
    EXPECT_TRUE(caixa.tef.CancelarTransacao(QStringLiteral("777"), QStringLiteral("AUT1"), QDateTime(QDate(2024, 1, 10), QTime(12, 30)),
                                            Decimal::parse(u"10.50"), QStringLiteral("1"), QStringLiteral("REDE X")));
    EXPECT_TRUE(p.lidas().startsWith(QStringLiteral("iniciaTransacaoCTFext(128|000000001050|AUT1                |%1|01|"
                                                    "[7012=000777;7161=10012024]);")
                                         .arg(hoje())))
        << p.lidas().toStdString();

    p.limparChamadas();
    // The blanks around the digits are trimmed before the value is returned.
    p.resposta({{"7000", "0"}, {"7029", " 12345678901 "}});
    EXPECT_EQ(caixa.tef.ObterDadoPinPad(TZUDaTEFAPIDadoPinPad::dpCPF), QStringLiteral("12345678901"));
    EXPECT_TRUE(p.lidas().startsWith(QStringLiteral("iniciaTransacaoCTFext(908|000000000000|")));
    EXPECT_TRUE(p.lidas().contains(QStringLiteral("|[7924=07;7944=0;7945=11;7946=11]);"))) << p.lidas().toStdString();

    // A wallet payment whose code the application shows: the code, a second run that waits for
    // the customer, and the code removed.
    caixa.tef.ExibicaoQRCode = TZUDaTEFAPIExibicaoQRCode::qrapiExibirAplicacao;
    p.limparChamadas();
    // The first run returns the text of the code in 7029 and an identifier in 7390. The second run
    // sends that identifier back and receives the approval, so two answers are queued for one
    // payment.
    p.resposta({{"7000", "0"}, {"7029", "pix-qr"}, {"7390", "ID9"}});
    p.aprovar();
    EXPECT_TRUE(caixa.pagar("V5", "10.50", {}, TZUDaTEFModalidadeFinanciamento::tefmfNaoDefinido, 0,
                            TZUDaTEFModalidadePagamento::tefmpCarteiraVirtual));
    const QString lidas = p.lidas();
    EXPECT_TRUE(lidas.startsWith(QStringLiteral("iniciaTransacaoCTFext(422|000000001050|V5"))) << lidas.toStdString();
    EXPECT_TRUE(lidas.contains(QStringLiteral("|[7391=1]);"))) << lidas.toStdString();
    EXPECT_TRUE(lidas.contains(QStringLiteral("|[7390=ID9]);"))) << lidas.toStdString();
    // The second entry is empty: it takes the code off the screen after the payment.
    EXPECT_EQ(caixa.qrcodes, (QStringList{QStringLiteral("pix-qr"), QString()}));

    // Aborting from an event: the next step carries the cancel back.
    p.limparChamadas();
    // Replaces the recording handler, so messages are no longer collected from here on. The abort
    // is called from inside the event, while the command loop is still running.
    caixa.tef.QuandoExibirMensagem = [&](const QString& m, TZUDaTEFAPITela, int) {
        if (m == QLatin1String("AGUARDE"))
            caixa.tef.AbortarTransacaoEmAndamento();
    };
    p.cmd("01", "0000", "AGUARDE");
    p.resposta({{"7000", "6"}});
    EXPECT_FALSE(caixa.pagar());
    // The first continuation fetches the message; the next would have acknowledged it with 01 but
    // carries 08 and the message text instead.
    EXPECT_TRUE(p.lidas().contains(QStringLiteral("continua(00|0000||0);continua(08|0000|AGUARDE|0);")))
        << p.lidas().toStdString();
}
