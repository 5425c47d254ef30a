// Card sales through the TEF component with the PayKit client and the stand-in library: loading
// and binding, the calls of a sale and their fixed-width arguments, the callback dialogues
// answered through the component's events, declines and cancels, the receipt and transaction log
// read back, and a program stopped after an approval settling the charge at the next start.
#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/paykit/TZUDaTEFAPIClassPayKit.h"
#include "payments/tef/paykit/TZUDaTEFRespPayKit.h"
#include "payments/tef/tests/ImprimeQString.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

using namespace kiv::payments::tef;
using namespace kiv::payments::tef::paykit;
using kiv::platform::Decimal;

namespace {

// These values are typed or answered in the sales and later searched for on disk. semSegredos
// repeats them inside its own literals, so changing one here without changing it there would leave
// that search looking for text that no longer occurs.
const char* const kPAN = "5555666677778884";
const char* const kCVV = "937";
const char* const kValidade = "1230";

// A PayKit installation folder with the stand-in library in its "Bin" folder.
struct Instalacao {
    // Makes the three folders the client expects, copies the library into "Bin" and loads that
    // same file itself. The client later loads the same path and gets the same mapped library, so
    // what is scripted through the FakePayKit_ functions is what the client meets.
    explicit Instalacao(const char* origem = KIV_FAKE_PAYKIT)
    {
        for (const char* sub : {"Bin", "Cupons", "Interno"})
            QDir(dir.path()).mkpath(QString::fromLatin1(sub));
        biblioteca = pasta() + QStringLiteral("Bin/DPOSDRV.dll");
        // Checks in a constructor have to be the EXPECT kind, since the ASSERT macros return from
        // the function and cannot be used here.
        EXPECT_TRUE(QFile::copy(QString::fromLocal8Bit(origem), biblioteca));
        controle.setFileName(biblioteca);
        // Kept mapped for the whole run: a later copy may reuse the file's inode.
        controle.setLoadHints(QLibrary::PreventUnloadHint);
        EXPECT_TRUE(controle.load()) << controle.errorString().toStdString();
        limpar = reinterpret_cast<void (*)()>(controle.resolve("FakePayKit_Limpar"));
        retorno = reinterpret_cast<void (*)(const char*, int)>(controle.resolve("FakePayKit_Retorno"));
        texto = reinterpret_cast<void (*)(const char*, const char*)>(controle.resolve("FakePayKit_Texto"));
        passo = reinterpret_cast<void (*)(const char*, const char*, const char*, const char*, const char*)>(
            controle.resolve("FakePayKit_Passo"));
        chamadas = reinterpret_cast<const char* (*)()>(controle.resolve("FakePayKit_Chamadas"));
        limparChamadas = reinterpret_cast<void (*)()>(controle.resolve("FakePayKit_LimparChamadas"));
        dialogo = reinterpret_cast<int (*)()>(controle.resolve("FakePayKit_Dialogo"));
        // The library's state can outlive an earlier test because it stays mapped, so script and
        // call record are emptied before use. The pointer is null if the function was not found.
        if (limpar)
            limpar();
    }
    // Ends with a slash, unlike dir.path(). The settings test relies on the difference, as
    // DIRETORIOBASE is written without the slash.
    QString pasta() const { return dir.path() + QLatin1Char('/'); }
    // Everything recorded since the last clearing, in order. A library call reads
    // "Name(argument|argument);" and a callback reads "cb:Name=result[buffer];", written once the
    // callback has returned.
    QString lidas() const { return QString::fromLatin1(chamadas()); }
    // Queues one callback. The library plays the queue in order during the next operation, or when
    // dialogo is called, so the steps must be queued before the sale starts.
    void cb(const char* nome, const char* a1 = "", const char* a2 = "", const char* a3 = "", const char* a4 = "")
    {
        passo(nome, a1, a2, a3, a4);
    }
    // What the library answers for an approved sale with control number 42 and its receipt.
    void aprovar(const char* controle = "000042", const char* codigoResposta = "00")
    {
        // Every sale entry gets the same control number, so one script serves whichever call the
        // payment kind leads to.
        for (const char* e : {"TransacaoCartaoCreditoCompleta", "TransacaoCartaoDebitoCompleta", "TransacaoCartaoVoucher",
                              "TransacaoCartaoFrota", "TransacaoQRCode"})
            texto(e, controle);
        // Amounts are in cents, so 1050 is 10.50 and 25 is 0.25; the date is day, month, year. The
        // control number here must equal the one the sale returns, otherwise the client ignores
        // the log.
        const QByteArray json = QStringLiteral(
                                    R"({"LogTransacao":{"CodigoResposta":"%1","NumeroControle":"%2","NumeroCartao":"%3",)"
                                    R"("VencimentoCartao":"%4","NomePortador":"FULANO","TipoRegistro":"CCR",)"
                                    R"("Hora":"123000","Data":"10012024","TipoOperacao":"FA","NumeroParcelas":3,)"
                                    R"("ValorFinal":1050,"ValorDesconto":25,"NumeroAutorizacaoRede":"AUT77",)"
                                    R"("NomeOperadora":"REDE X","CodigoBandeira":"01","NumeroCupom":"000123"}})")
                                    .arg(QLatin1String(codigoResposta), QLatin1String(controle), QLatin1String(kPAN),
                                         QLatin1String(kValidade))
                                    .toLatin1();
        texto("ObtemLogTransacaoJson", json.constData());
        QFile f(pasta() + QStringLiteral("Cupons/") + QLatin1String(controle) + QStringLiteral(".007"));
        f.open(QIODevice::WriteOnly);
        // Both copies share one file named after the control number, with a blank line between
        // them. The file is flushed and closed when f goes out of scope, before any sale reads it.
        f.write("LOJA X\r\nVIA CLIENTE\r\n\r\nLOJA X\r\nVIA ESTABELECIMENTO\r\n");
    }

    // The folder is deleted with everything in it when this object ends, so a Caixa working in it
    // must end first.
    QTemporaryDir dir;
    QString biblioteca;
    QLibrary controle;
    void (*limpar)() = nullptr;
    void (*retorno)(const char*, int) = nullptr;
    void (*texto)(const char*, const char*) = nullptr;
    void (*passo)(const char*, const char*, const char*, const char*, const char*) = nullptr;
    const char* (*chamadas)() = nullptr;
    void (*limparChamadas)() = nullptr;
    int (*dialogo)() = nullptr;
};

// The program's TEF component set up for PayKit, its operator events answered by script.
struct Caixa {
    explicit Caixa(Instalacao& inst, bool confirmarAutomaticamente = true) : p(inst), tef(inst.pasta())
    {
        // This model is what makes the component create the PayKit client, on which the cast in
        // cliente() depends.
        tef.setModelo(TZUDaTEFAPITipo::tefEquals);
        tef.setPathDLL(inst.biblioteca);
        tef.setDiretorioTrabalho(p.pasta() + QStringLiteral("tef"));
        tef.ArqLOG = p.pasta() + QStringLiteral("tef.log");
        // When true, an approved sale is confirmed before pagar returns. When false the charge
        // stays open, which the tests of explicit confirmation and of a stopped program need.
        tef.ConfirmarTransacaoAutomaticamente = confirmarAutomaticamente;
        tef.DadosEstabelecimento.CNPJ = QStringLiteral("11.222.333/0001-81");
        // Given short on purpose of the later checks: the client pads these to four digits, so 12
        // reaches the library as 0012.
        tef.DadosTerminal.CodEmpresa = QStringLiteral("12");
        tef.DadosTerminal.CodFilial = QStringLiteral("3");
        tef.DadosTerminal.CodTerminal = QStringLiteral("7");
        tef.DadosTerminal.EnderecoServidor = QStringLiteral("127.0.0.1:4433");
        tef.DadosTerminal.PortaPinPad = QStringLiteral("COM3");
        tef.DadosAutomacao.setNomeAplicacao(QStringLiteral("Kiv"));
        tef.DadosAutomacao.setVersaoAplicacao(QStringLiteral("1.0"));
        tef.QuandoFinalizarOperacao = [this](TZUDaTEFResp& r) { finalizadas << r.Sucesso; };
        tef.QuandoExibirMensagem = [this](const QString& m, TZUDaTEFAPITela t, int ms) {
            // Kept as "text|screen|milliseconds", with the screen as its enum number, so that a
            // test can look for one whole string.
            mensagens << QStringLiteral("%1|%2|%3").arg(m).arg(static_cast<int>(t)).arg(ms);
        };
        tef.QuandoPerguntarMenu = [this](const QString& titulo, const QStringList& opcoes, int& item) {
            // Recorded before the answer is written, so the number after the @ is the preselected
            // index the client offered. With no scripted choice that index stands as the answer.
            menus << titulo + QLatin1Char(':') + opcoes.join(QLatin1Char(';')) + QStringLiteral("@%1").arg(item);
            if (!escolhas.isEmpty())
                item = escolhas.takeFirst();
        };
        tef.QuandoPerguntarCampo = [this](const TZUDaTEFAPIDefinicaoCampo& d, QString& r, bool&, bool& cancelado) {
            campos << d;
            // A null string in the script means that the operator cancels, and so does an empty
            // script. An empty but non-null string would count as a typed answer. The null entry
            // is consumed, so later answers stay in step with their questions.
            if (respostas.isEmpty() || respostas.first().isNull()) {
                cancelado = true;
                if (!respostas.isEmpty())
                    respostas.removeFirst();
                return;
            }
            r = respostas.takeFirst();
        };
        tef.QuandoExibirQRCode = [this](const QString& dados) { qrcodes << dados; };
    }
    void iniciar()
    {
        tef.Inicializar();
        // Drops the start-up calls from the record, so that a test can compare it from the first
        // call of its own operation.
        p.limparChamadas();
    }
    bool pagar(const char* venda = "123", const char* valor = "10.50", const TZUDaTEFTiposCartao& cartoes = {},
               TZUDaTEFModalidadeFinanciamento fin = TZUDaTEFModalidadeFinanciamento::tefmfNaoDefinido,
               quint8 parcelas = 0, TZUDaTEFModalidadePagamento modalidade = TZUDaTEFModalidadePagamento::tefmpNaoDefinido)
    {
        return tef.EfetuarPagamento(QString::fromLatin1(venda), Decimal::parse(QString::fromLatin1(valor)), modalidade,
                                    cartoes, fin, parcelas);
    }
    // The cast is not checked at run time; it holds because the constructor picks the PayKit model
    // and no test changes it.
    TZUDaTEFAPIClassPayKit& cliente() { return static_cast<TZUDaTEFAPIClassPayKit&>(tef.TEF()); }

    Instalacao& p;
    TZUDaTEFAPI tef;
    QList<bool> finalizadas;
    // The list respostas is a script consumed from the front, like escolhas; the other lists only
    // record what the component reported.
    QStringList mensagens, menus, qrcodes, respostas;
    QList<TZUDaTEFAPIDefinicaoCampo> campos;
    QList<int> escolhas;
};

// Gives the message of the component's own error, or an empty string when nothing was thrown. Any
// other kind of exception passes through and fails the test.
QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaTEFErro& e) {
        return e.mensagem();
    }
    return QString();
}

// Every file under the folder holding the text.
QStringList arquivosCom(const QString& pasta, const QByteArray& texto)
{
    QStringList r;
    QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString nome = it.next();
        if (nome.endsWith(QLatin1String(".dll")) || nome.contains(QLatin1String("/Cupons/")))
            continue; // the library itself and the receipts it writes are not ours
        QFile f(nome);
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(texto))
            r << f.fileName();
    }
    return r;
}

void semSegredos(const Instalacao& p)
{
    // The card number is searched for bare, but the security code and the expiry only behind a
    // label, because three or four digits could turn up in times or amounts. The log and the work
    // folder lie under the same folder and are covered.
    for (const char* segredo : {kPAN, "\"VencimentoCartao\"", "Cod:937", "DataValidade:1230", "Cartao:5555666677778884"})
        EXPECT_EQ(arquivosCom(p.pasta(), segredo), QStringList()) << segredo;
}

// Fills the library's fixed-width arguments: "Kiv" with 17 blanks is a field of 20.
QString espacos(int n)
{
    return QString(n, QLatin1Char(' '));
}

} // namespace

TEST(PayKit, LoadAndBindErrorsNameTheFileOrEntryPoint)
{
    {
        // This library lacks one function the client binds. The message has to name both function
        // and file, and the component must not count as initialised.
        Instalacao p(KIV_FAKE_PAYKIT_INCOMPLETA);
        Caixa caixa(p);
        EXPECT_EQ(erroDe([&] { caixa.tef.Inicializar(); }),
                  QStringLiteral("Erro ao carregar método: RegPDVComandos da biblioteca: ") + p.biblioteca);
        EXPECT_FALSE(caixa.tef.Inicializado());
    }
    {
        Instalacao p;
        // The library is already mapped by the Instalacao. On Linux a mapping outlives the file
        // name, so the client's own search of the folder still comes up empty.
        QFile::remove(p.biblioteca);
        Caixa caixa(p);
        // A folder instead of a file makes the client look in its "Bin" subfolder, trying the five
        // names in the order the message lists them.
        caixa.tef.setPathDLL(p.pasta());
        EXPECT_EQ(erroDe([&] { caixa.tef.Inicializar(); }),
                  QStringLiteral("Arquivo do PayKit: \"DPOSDRV.dll, libDPOSDRV.so, DPOSDRV.so, libdposdrv.so, dposdrv.so\", não encontrado em: %1Bin/")
                      .arg(p.pasta()));
    }
    // An empty path and a relative one are refused alike, and before any function of the library
    // is called.
    for (const QString& caminho : {QString(), QStringLiteral("Bin/DPOSDRV.dll")}) {
        SCOPED_TRACE(caminho.toStdString());
        Instalacao p;
        Caixa caixa(p);
        caixa.tef.setPathDLL(caminho);
        EXPECT_EQ(erroDe([&] { caixa.tef.Inicializar(); }),
                  QStringLiteral("Caminho da biblioteca DPOSDRV.dll não configurado: informe o caminho completo"));
        EXPECT_EQ(p.lidas(), QString());
    }
    {
        // A settings file is made only when the three folders exist; the missing one is named.
        Instalacao p;
        QDir(p.pasta() + QStringLiteral("Interno")).removeRecursively();
        Caixa caixa(p);
        EXPECT_EQ(erroDe([&] { caixa.tef.Inicializar(); }),
                  QStringLiteral("Subdiretório \"Interno\" do PayKit, não encontrado na Pasta: ") + p.pasta());
        EXPECT_FALSE(QFile::exists(p.pasta() + QStringLiteral("Bin/dposlocal.ini")));
    }
}

TEST(PayKit, StartUpWritesTheSettingsAndIdentifiesTheShop)
{
    Instalacao p;
    Caixa caixa(p);
    caixa.tef.Inicializar();
    // Compared as a whole, so the order of the calls and the absence of others are fixed too. Name
    // and version fill 20 characters each and the third argument 256 (3 + 253). The CNPJ loses its
    // punctuation, the server address gains ":1", and the certificate address is built from the
    // same host without its port.
    const QString esperado = QStringLiteral("IdentificacaoAutomacaoComercial(Kiv%1|1.0%2|010%3);ConfiguraModoDesfazimento(1);"
                                            "ConfiguraCNPJEstabelecimento(11222333000181);"
                                            "ConfiguraEmpresaLojaPDV(0012|0003|0007);ConfiguraComunicacaoDTEF(127.0.0.1:4433:1);"
                                            "BuscaCertificado(https://127.0.0.1/certificados/Gerenciador_Certificado.cgi|%4Bin);")
                                 .arg(espacos(17), espacos(17), espacos(253), p.pasta());
    EXPECT_EQ(p.lidas(), esperado);
    QFile ini(p.pasta() + QStringLiteral("Bin/dposlocal.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString t = QString::fromLatin1(ini.readAll());
    // Each line is searched with its line break, so a longer value such as COM30 would not pass
    // for COM3. The order of the lines is not checked.
    for (const QString& linha : QStringList{QStringLiteral("[CONFIG]"), QStringLiteral("DIRETORIOBASE=") + p.dir.path(),
                                 QStringLiteral("QTPORTASOCKET=30000"), QStringLiteral("CUPONS=") + p.pasta() + QStringLiteral("Cupons"),
                                 QStringLiteral("[PIN]"), QStringLiteral("PORTA=COM3"), QStringLiteral("[DIVERSOS]"),
                                 QStringLiteral("OtimizacaoMensagemTela=0")})
        EXPECT_TRUE(t.contains(linha + QStringLiteral("\r\n"))) << linha.toStdString();
    // Settings other than the version are fixed once the library is initialised.
    EXPECT_EQ(erroDe([&] { caixa.cliente().TEFPayKitAPI().setNumeroLoja(9); }),
              QStringLiteral("Biblioteca DPOSDRV.dll já foi inicializada"));
    // The version may still change after start-up; an error thrown here would end the test as
    // failed.
    caixa.cliente().TEFPayKitAPI().VersaoAutomacao = QStringLiteral("2.0");

    struct Endereco {
        const char* entrada;
        const char* enviado;
    };
    // A third part already in the address is kept, and an empty address stays empty instead of
    // becoming a lone ":1".
    for (const Endereco& e : {Endereco{"127.0.0.1:443", "127.0.0.1:443:1"}, Endereco{"127.0.0.1:443:0", "127.0.0.1:443:0"},
                              Endereco{"", ""}})
        EXPECT_EQ(TZUDaTEFAPIClassPayKit::ComSsl(QString::fromLatin1(e.entrada)), QString::fromLatin1(e.enviado));
}

TEST(PayKit, SaleCallsDialogueAndResponse)
{
    Instalacao p;
    Caixa caixa(p);
    caixa.iniciar();
    p.aprovar();
    p.cb("Mensagem", "APROXIME O CARTAO");
    p.cb("EntraCartao", "DIGITE O CARTAO");
    p.cb("EntraDataValidade", "VALIDADE");
    p.cb("EntraCodigoSeguranca", "COD SEGURANCA", "", "3");
    // The options come as code and label separated by #, and the last argument is the preselected
    // code, not an index: code 2 is offered to the operator as index 1.
    p.cb("SelecionaOpcao", "PARCELAMENTO", R"( 1,"A VISTA"# 2,"2-PARCELADO")", "2");
    p.cb("EntraValor", "VALOR DO SAQUE", "", "100", "50000");
    // The code is typed with two digits too many: only the field's size reaches the library.
    caixa.respostas = {QString::fromLatin1(kPAN), QStringLiteral("12/30"), QString::fromLatin1(kCVV) + QStringLiteral("99"),
                       QStringLiteral("1.234,56")};
    // Index 0 is chosen, and the library must receive that option's code, 1.
    caixa.escolhas = {0};
    ASSERT_TRUE(caixa.pagar("123", "10.50"));

    const QString lidas = p.lidas();
    // The arguments have fixed widths: the amount is 12 digits in cents, the sale number 6 digits,
    // the financing code 3 characters with a trailing blank. The library is told apart by
    // position, so a changed width breaks the call.
    const QString venda = QStringLiteral("DefineParametroTransacao(1029|ZUDa|4);TransacaoCartaoCreditoCompleta("
                                         "000000001050|000123|AV |01|000000000000|000000000000|N|0000%1);")
                              .arg(espacos(144));
    EXPECT_TRUE(lidas.startsWith(venda)) << lidas.toStdString();
    // Typed text is turned into the library's form before it goes back: "12/30" loses its slash,
    // the security code is cut to three digits, and "1.234,56" becomes cents in 12 digits,
    // 000000123456.
    for (const QString& cb : QStringList{QStringLiteral("cb:EntraCartao=0[5555666677778884];"), QStringLiteral("cb:EntraDataValidade=0[1230];"),
                              QStringLiteral("cb:EntraCodigoSeguranca=0[937];"), QStringLiteral("cb:SelecionaOpcao=0[1];"),
                              QStringLiteral("cb:EntraValor=0[000000123456];")})
        EXPECT_TRUE(lidas.contains(cb)) << cb.toStdString();
    // The log is read before the charge is confirmed, and the confirmation is the last call. The
    // log is asked for by plain number, 42, while the confirmation uses the six-digit text.
    EXPECT_TRUE(lidas.endsWith(QStringLiteral("ObtemLogTransacaoJson(42);ConfirmaCartao(000042);"))) << lidas.toStdString();

    // Four and not five, since the option list goes to the menu event. It must stop the test on a
    // mismatch because the entries are indexed below.
    ASSERT_EQ(caixa.campos.size(), 4);
    EXPECT_EQ(caixa.campos[0].TamanhoMaximo, 19);
    EXPECT_EQ(caixa.campos[1].ValidacaoDado, TZUDaTEFAPIValidacaoDado::valdMesAno);
    EXPECT_TRUE(caixa.campos[2].OcultarDadosDigitados);
    EXPECT_EQ(caixa.campos[2].TamanhoMaximo, 3);
    EXPECT_EQ(caixa.campos[3].MascaraDeCaptura, QStringLiteral("@@@.@@@.@@@.@@@,@@"));
    EXPECT_EQ(caixa.campos[3].ValorMinimo, 100u);
    EXPECT_EQ(caixa.campos[3].ValorMaximo, 50000u);
    // An entry whose label already starts with its code is shown as it is; option 2 preselected.
    EXPECT_EQ(caixa.menus, QStringList{QStringLiteral("PARCELAMENTO:1-A VISTA;2-PARCELADO@1")});
    EXPECT_TRUE(caixa.mensagens.contains(QStringLiteral("APROXIME O CARTAO|2|-1")));

    EXPECT_EQ(caixa.finalizadas, QList<bool>{true});
    TZUDaTEFResp& r = caixa.tef.UltimaRespostaTEF();
    EXPECT_TRUE(r.Sucesso);
    EXPECT_EQ(r.Finalizacao, QStringLiteral("000042"));
    EXPECT_EQ(r.NSU, QStringLiteral("AUT77"));
    // Total and discount come from the JSON log in cents, 1050 and 25, as do the instalments and
    // the date.
    EXPECT_EQ(r.ValorTotal, Decimal::parse(u"10.50"));
    EXPECT_EQ(r.Desconto, Decimal::parse(u"0.25"));
    EXPECT_EQ(r.QtdParcelas, 3);
    EXPECT_EQ(r.TipoOperacao, TZUDaTEFRespTipoOperacao::opParcelado);
    EXPECT_EQ(r.ParceladoPor, TZUDaTEFRespParceladoPor::parcADM);
    EXPECT_TRUE(r.Credito);
    EXPECT_EQ(r.DataHoraTransacaoHost, QDateTime(QDate(2024, 1, 10), QTime(12, 30)));
    EXPECT_EQ(r.PAN(), QStringLiteral("555566******8884"));
    EXPECT_EQ(r.BIN, QStringLiteral("555566"));
    EXPECT_EQ(r.DocumentoVinculado, QStringLiteral("123"));
    EXPECT_EQ(r.ImagemComprovante1aVia, (QStringList{QStringLiteral("LOJA X"), QStringLiteral("VIA CLIENTE")}));
    // The blank line between the copies ends the first one and belongs to neither. The empty last
    // entry comes from the line break that ends the file.
    EXPECT_EQ(r.ImagemComprovante2aVia,
              (QStringList{QStringLiteral("LOJA X"), QStringLiteral("VIA ESTABELECIMENTO"), QString()}));
    semSegredos(p);
    // The stored response keeps the masked number for the invoice.
    EXPECT_FALSE(arquivosCom(p.pasta() + QStringLiteral("tef"), "555566******8884").isEmpty());
}

TEST(PayKit, PaymentKindsChooseTheLibraryCall)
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
        QString chamada;
    };
    // Only the start of each call is given where the remaining arguments do not matter. A count of
    // 0 instalments is sent as 01, and credit is chosen over debit although debit is listed first.
    const Caso casos[] = {
        {"nothing chosen: credit in cash", {}, F::tefmfNaoDefinido, 0, M::tefmpNaoDefinido,
         QStringLiteral("TransacaoCartaoCreditoCompleta(000000001050|000123|AV |01|")},
        {"credit wins over debit", {T::teftcDebito, T::teftcCredito}, F::tefmfParceladoEstabelecimento, 4, M::tefmpCartao,
         QStringLiteral("TransacaoCartaoCreditoCompleta(000000001050|000123|FL |04|")},
        {"debit by the issuer", {T::teftcDebito}, F::tefmfParceladoEmissor, 2, M::tefmpCartao,
         QStringLiteral("TransacaoCartaoDebitoCompleta(000000001050|000123|PS |02|01|00000000|")},
        {"post-dated debit", {T::teftcDebito}, F::tefmfPredatado, 0, M::tefmpCartao,
         QStringLiteral("TransacaoCartaoDebitoCompleta(000000001050|000123|PD |01|01|")},
        {"voucher", {T::teftcVoucher}, F::tefmfNaoDefinido, 0, M::tefmpCartao,
         QStringLiteral("TransacaoCartaoVoucher(000000001050|000123);")},
        {"fleet", {T::teftcFrota, T::teftcOutros}, F::tefmfNaoDefinido, 0, M::tefmpCartao,
         QStringLiteral("TransacaoCartaoFrota(000000001050|000123);")},
        {"wallet", {}, F::tefmfNaoDefinido, 0, M::tefmpCarteiraVirtual,
         QStringLiteral("TransacaoQRCode(000000001050|000123|);")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case gets its own folder and a cleared library, so no stored response or recorded
        // call carries over to the next.
        Instalacao p;
        Caixa caixa(p);
        caixa.iniciar();
        p.aprovar();
        EXPECT_TRUE(caixa.pagar("123", "10.50", c.cartoes, c.fin, c.parcelas, c.modalidade));
        EXPECT_TRUE(p.lidas().contains(c.chamada)) << p.lidas().toStdString();
        EXPECT_TRUE(p.lidas().startsWith(QStringLiteral("DefineParametroTransacao(1029|ZUDa|4);")));
    }

    // Shared by the two components below. The first one ends with its block, so the two never work
    // in this folder at the same time.
    Instalacao p;
    {
        Caixa caixa(p);
        caixa.iniciar();
        // An unsupported choice raises an error that names it, instead of falling back to a credit
        // sale.
        EXPECT_EQ(erroDe([&] { caixa.pagar("123", "10.50", {T::teftcPrivateLabel}, F::tefmfNaoDefinido, 0, M::tefmpCartao); }),
                  QStringLiteral("Captura Tipo: [ teftcPrivateLabel,  ] não suportada por: TZUDaTEFPayKitAPI"));
        EXPECT_EQ(erroDe([&] { caixa.pagar("123", "10.50", {}, F::tefmfNaoDefinido, 0, M::tefmpCheque); }),
                  QStringLiteral("Captura Tipo: tefmpCheque não suportada por: TZUDaTEFPayKitAPI"));
        EXPECT_EQ(erroDe([&] { caixa.pagar("123", "0"); }), QStringLiteral("Valor do Pagamento inválido"));
    }
    Caixa outra(p);
    outra.iniciar();
    // An identifier made only of blanks counts as empty.
    EXPECT_EQ(erroDe([&] { outra.pagar(" "); }), QStringLiteral("IdentificadorVenda não pode ser vazio"));
    // Cents are rounded half to even.
    EXPECT_EQ(TZUDaTEFPayKitAPI::Valor12(Decimal::parse(u"0.125")), QStringLiteral("000000000012"));
    // Here 13.5 cents go up to 14, as they would when rounding half up. The line before tells the
    // rules apart: 12.5 cents give 12 and not 13.
    EXPECT_EQ(TZUDaTEFPayKitAPI::Valor12(Decimal::parse(u"0.135")), QStringLiteral("000000000014"));
}

TEST(PayKit, QrCodeShownThroughTheComponentAndCleared)
{
    Instalacao p;
    Caixa caixa(p);
    caixa.iniciar();
    p.aprovar();
    // The digits after the command code give the length of the data, here 10 for "pix-qrcode". The
    // second command carries length 0 and no data.
    p.cb("Comandos", "001000010pix-qrcode");
    p.cb("Comandos", "002000000");
    ASSERT_TRUE(caixa.pagar("123", "10.50", {}, TZUDaTEFModalidadeFinanciamento::tefmfNaoDefinido, 0,
                            TZUDaTEFModalidadePagamento::tefmpCarteiraVirtual));
    // An empty text is how the component tells the program to take the code off the screen, so the
    // event must come exactly twice.
    EXPECT_EQ(caixa.qrcodes, (QStringList{QStringLiteral("pix-qrcode"), QString()}));
    EXPECT_TRUE(p.lidas().contains(QStringLiteral("cb:Comandos=0[];cb:Comandos=-1[];")));
}

TEST(PayKit, DeclineAndCancelEndWithoutACharge)
{
    struct Caso {
        const char* nome;
        bool recusada;       // the library answers the sale with an error
        bool cancelaCampo;   // the operator cancels the question
        bool cancelaEspera;  // the operator cancels while the library works
    };
    for (const Caso& c : {Caso{"declined", true, false, false}, Caso{"question cancelled", false, true, false},
                          Caso{"wait cancelled", false, false, true}}) {
        SCOPED_TRACE(c.nome);
        Instalacao p;
        Caixa caixa(p);
        caixa.tef.QuandoEsperarOperacao = [&](TZUDaTEFAPIOperacaoAPI, bool& cancelar) { cancelar = c.cancelaEspera; };
        caixa.iniciar();
        // The approval is scripted in all three cases, log and receipt included. Only the refusal
        // or the cancel can therefore be what keeps the client from reading it.
        p.aprovar();
        if (c.recusada)
            p.retorno("TransacaoCartaoCreditoCompleta", 5);
        if (c.cancelaCampo) {
            // The third argument is what the library's buffer holds beforehand, and the null
            // answer below is the operator's cancel.
            p.cb("EntraCartao", "DIGITE O CARTAO", "keep");
            caixa.respostas = {QString()};
        }
        if (c.cancelaEspera)
            p.cb("OperacaoCancelada");
        EXPECT_FALSE(caixa.pagar());
        const QString lidas = p.lidas();
        if (c.cancelaCampo) {
            // The library's buffer is left as it was.
            EXPECT_TRUE(lidas.contains(QStringLiteral("cb:EntraCartao=-1[keep];"))) << lidas.toStdString();
        }
        if (c.cancelaEspera) {
            EXPECT_TRUE(lidas.contains(QStringLiteral("cb:OperacaoCancelada=1[];"))) << lidas.toStdString();
        }
        // Without an approval nothing may be read or confirmed, and no control number may remain:
        // -1 stands for none, although the script had one ready.
        EXPECT_FALSE(lidas.contains(QStringLiteral("ObtemLogTransacaoJson")));
        EXPECT_FALSE(lidas.contains(QStringLiteral("ConfirmaCartao")));
        EXPECT_EQ(caixa.cliente().TEFPayKitAPI().UltimoNumeroControle(), -1);
        EXPECT_FALSE(caixa.tef.UltimaRespostaTEF().Sucesso);
        EXPECT_EQ(caixa.tef.RespostasTEF().Count(), 0);
        // The program still hears of the end of the operation, once, with a failed response; but
        // that response is not added to the list.
        EXPECT_EQ(caixa.finalizadas, QList<bool>{false});
    }
}

TEST(PayKit, CancellationConfirmationAndUndoOutcomes)
{
    Instalacao p;
    // Automatic confirmation is off, so each confirmation or undo below comes from the test's own
    // call.
    Caixa caixa(p, false);
    caixa.iniciar();
    EXPECT_TRUE(caixa.tef.CancelarTransacao(QStringLiteral("AUT77"), QString(), QDateTime(), Decimal(1),
                                            QStringLiteral("42"), QString()));
    // The control number is padded on the right to six characters, and neither the NSU nor the
    // amount passed in reaches the library.
    EXPECT_EQ(p.lidas(), QStringLiteral("TransacaoCancelamentoPagamento(42    );"));

    struct Caso {
        const char* nome;
        TZUDaTEFStatusTransacao status;
        const char* entrada;
        const char* estado; // characters 21-22 of the query's answer
        QString erro;
    };
    // Twenty fill characters put the state where the client reads it, at positions 21 and 22.
    const QString antes(20, QLatin1Char('0'));
    // When the library refuses, the client asks for the state of the transaction before it reports
    // an error: "00" means confirmed and "86" undone. Only a state that does not match what was
    // wanted, or cannot be read, ends in the error.
    const Caso casos[] = {
        {"confirmation refused, query says done", TZUDaTEFStatusTransacao::tefstsSucessoManual, "ConfirmaCartao", "00", {}},
        {"confirmation refused, query says other", TZUDaTEFStatusTransacao::tefstsSucessoManual, "ConfirmaCartao", "86",
         QStringLiteral("Erro ao confirmar a Transação")},
        {"undo refused, query says undone", TZUDaTEFStatusTransacao::tefstsErroDiverso, "DesfazCartao", "86", {}},
        {"undo refused, query fails", TZUDaTEFStatusTransacao::tefstsErroDiverso, "DesfazCartao", "xx",
         QStringLiteral("Erro ao desfazer a Transação")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        p.limparChamadas();
        p.retorno(c.entrada, 9);
        p.texto("ConsultaTransacao", (antes + QLatin1String(c.estado)).toLatin1().constData());
        EXPECT_EQ(erroDe([&] { caixa.cliente().FinalizarTransacao({}, {}, QStringLiteral("000042"), c.status); }), c.erro);
        // The query repeats company, shop and terminal in four digits each, then today's date and
        // the control number joined without a separator.
        EXPECT_TRUE(p.lidas().contains(QStringLiteral("ConsultaTransacao(0012|0003|0007|")
                                           + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
                                           + QStringLiteral("000042")))
            << p.lidas().toStdString();
        // Return codes stay set in the library, so this one is put back before the next case.
        p.retorno(c.entrada, 0);
    }
}

TEST(PayKit, TransactionLogAndReceiptReadBack)
{
    struct Caso {
        const char* nome;
        const char* controleJson;
        bool aprovada;
    };
    // A log of another transaction than the last one is ignored: no receipt, not approved.
    for (const Caso& c : {Caso{"same control number", "000042", true}, Caso{"other control number", "000041", false}}) {
        SCOPED_TRACE(c.nome);
        Instalacao p;
        Caixa caixa(p);
        caixa.iniciar();
        p.aprovar(c.controleJson);
        // The sale returns 000042 in both cases, overriding what aprovar scripted; only the log
        // keeps the other number.
        p.texto("TransacaoCartaoCreditoCompleta", "000042");
        // Gives the second case a receipt under the sale's own number, so an empty copy there
        // comes from the mismatch and not from a missing file. In the first case the target
        // already exists and QFile::copy leaves it alone.
        QFile::copy(p.pasta() + QStringLiteral("Cupons/%1.007").arg(QLatin1String(c.controleJson)),
                    p.pasta() + QStringLiteral("Cupons/000042.007"));
        (void)caixa.pagar();
        TZUDaTEFResp& r = caixa.tef.UltimaRespostaTEF();
        EXPECT_EQ(r.Sucesso, c.aprovada);
        EXPECT_EQ(r.Confirmar, c.aprovada);
        EXPECT_EQ(r.ImagemComprovante1aVia.isEmpty(), !c.aprovada);
    }

    // A re-print is approved, read from the last receipt and asks for no confirmation.
    Instalacao p;
    Caixa caixa(p);
    caixa.iniciar();
    QFile f(p.pasta() + QStringLiteral("Cupons/ULTIMO.PRN"));
    f.open(QIODevice::WriteOnly);
    // There is no blank line to split at, so both copies get the whole text, and without a final
    // line break no empty entry follows.
    f.write("REIMPRESSAO\r\nLINHA");
    f.close();
    // Picks the first menu entry, the re-print. The menu opens with nothing preselected, which is
    // the index -1 checked below.
    caixa.escolhas = {0};
    EXPECT_TRUE(caixa.tef.EfetuarAdministrativa(TZUDaTEFOperacao::tefopAdministrativo, QStringLiteral("ADM")));
    EXPECT_TRUE(caixa.menus.first().startsWith(QStringLiteral("Menu Administrativo:1-Reimpressão;2-Administrativo;")));
    EXPECT_TRUE(caixa.menus.first().endsWith(QStringLiteral("@-1")));
    EXPECT_TRUE(p.lidas().startsWith(QStringLiteral("TransacaoReimpressaoCupom();")));
    TZUDaTEFResp& r = caixa.tef.UltimaRespostaTEF();
    EXPECT_TRUE(r.Sucesso);
    EXPECT_FALSE(r.Confirmar);
    // A re-print has no control number of its own, so a fixed one fills the field.
    EXPECT_EQ(r.Finalizacao, QStringLiteral("999999"));
    EXPECT_EQ(r.ImagemComprovante1aVia, (QStringList{QStringLiteral("REIMPRESSAO"), QStringLiteral("LINHA")}));
    EXPECT_EQ(r.ImagemComprovante2aVia, r.ImagemComprovante1aVia);

    // Control characters and accented letters survive the stored file.
    const QString recibo = QStringLiteral("CAFÉ\tX\\x41");
    // The text contains a real backslash sequence, which must come back as those four characters
    // and not as the letter A. The escaping therefore has to treat the backslash itself as
    // special.
    EXPECT_EQ(DesescaparTexto(EscaparTexto(recibo)), recibo);
    EXPECT_EQ(EscaparTexto(QStringLiteral("É\t")), QStringLiteral("\\xC9\\x09"));
}

TEST(PayKit, CallbacksOutsideATransactionOnlyLog)
{
    Instalacao p;
    Caixa caixa(p);
    QStringList log;
    caixa.tef.QuandoGravarLog = [&](const QString& l, bool&) { log << l; };
    caixa.iniciar();
    // The preselected 9 is not among the three codes, and the buffer comes back with 3, the last
    // of them.
    p.cb("SelecionaOpcao", "T", R"( 1,"UM"# 2,"DOIS"# 3,"TRES")", "9");
    p.cb("SolicitaConfirmacao", "CONFIRMA?");
    p.cb("EntraString", "NOME", "inicial", "10");
    p.cb("OperacaoCancelada");
    // Plays the queued callbacks with no sale running. The client has to answer each one by
    // itself, since no operator question may appear: a confirmation gets 0, a text keeps its
    // initial value, and the cancel query gets 1.
    EXPECT_EQ(p.dialogo(), -1);
    EXPECT_EQ(p.lidas(), QStringLiteral("cb:SelecionaOpcao=0[3];cb:SolicitaConfirmacao=0[];cb:EntraString=0[inicial];"
                                        "cb:OperacaoCancelada=1[];"));
    EXPECT_TRUE(caixa.menus.isEmpty());
    EXPECT_TRUE(caixa.campos.isEmpty());
    // The log line is expected at least once for each of the three questions; further ones do no
    // harm.
    EXPECT_GE(log.count(QStringLiteral("  Sem Transacao")), 3);
}

TEST(PayKit, PinPadOperations)
{
    Instalacao p;
    Caixa caixa(p);
    caixa.iniciar();
    p.texto("TransacaoEspecial121", "111114  12345678901                ");
    // Only the digits are returned, without the leading code and the blanks that pad the answer.
    EXPECT_EQ(caixa.tef.ObterDadoPinPad(TZUDaTEFAPIDadoPinPad::dpCPF), QStringLiteral("12345678901"));
    EXPECT_TRUE(p.lidas().contains(QStringLiteral("TransacaoEspecial(121|111101%1);").arg(espacos(32))));
    struct Lista {
        const char* dados;
        QStringList nomes;
    };
    // The names are cut in blocks of eight characters, and an incomplete block at the end, the
    // single X, is dropped.
    for (const Lista& l : {Lista{"IMAGEM01IMAGEM02", {QStringLiteral("IMAGEM01"), QStringLiteral("IMAGEM02")}},
                           Lista{"IMAGEM01X", {QStringLiteral("IMAGEM01")}}}) {
        p.texto("TransacaoEspecial126", l.dados);
        QStringList nomes;
        caixa.tef.ObterListaImagensPinPad(nomes);
        EXPECT_EQ(nomes, l.nomes);
    }
    p.texto("LeIdentificacaoPinPad", "PINPAD X");
    EXPECT_EQ(caixa.tef.VerificarPresencaPinPad(), 3);
    p.limparChamadas();
    caixa.tef.ExibirMensagemPinPad(QStringLiteral("OLA"));
    // The message is padded to 32 characters, here 3 and 29 blanks, before the last argument
    // follows it directly.
    EXPECT_EQ(p.lidas(), QStringLiteral("TransacaoEspecial(106|OLA") + espacos(29) + QStringLiteral("005000);"));
}

TEST(PayKit, StoppedAfterTheApprovalIsSettledAtTheNextStart)
{
    struct Caso {
        const char* nome;
        TZUDaTEFTratamentoTransacaoPendente tratamento;
        QString esperado;
    };
    for (const Caso& c : {Caso{"confirm", TZUDaTEFTratamentoTransacaoPendente::tefpenConfirmar,
                               QStringLiteral("ConfirmaCartao(000042);")},
                          Caso{"undo", TZUDaTEFTratamentoTransacaoPendente::tefpenEstornar,
                               QStringLiteral("DesfazCartao(000042);")}}) {
        SCOPED_TRACE(c.nome);
        Instalacao p;
        {
            // Automatic confirmation is off, so the approved charge is left open, and the
            // component ends with this block as if the program had stopped.
            Caixa caixa(p, false);
            caixa.iniciar();
            p.cb("EntraCartao", "DIGITE O CARTAO");
            p.cb("EntraCodigoSeguranca", "CVV", "", "3");
            // Card number and security code are really typed here, which gives the search for them
            // after the block its meaning.
            caixa.respostas = {QString::fromLatin1(kPAN), QString::fromLatin1(kCVV)};
            p.aprovar();
            ASSERT_TRUE(caixa.pagar());
            EXPECT_FALSE(p.lidas().contains(QStringLiteral("ConfirmaCartao")));
        } // the program stops here, the charge left in the work folder
        semSegredos(p);
        // The first start settles the charge exactly once. The second must find nothing left to
        // settle, otherwise the same charge would be confirmed or undone again.
        for (int reinicio = 1; reinicio <= 2; ++reinicio) {
            SCOPED_TRACE(reinicio);
            p.limparChamadas();
            Caixa caixa(p);
            caixa.tef.setTratamentoTransacaoPendente(c.tratamento);
            // Called directly and not through iniciar, which would wipe the settling call from the
            // record. The treatment has to be set before this, because pending charges are settled
            // during the start.
            caixa.tef.Inicializar();
            const QString lidas = p.lidas();
            // Both kinds are counted together, so a confirmation followed by an undo would fail as
            // well as a repeated call.
            const int chamadas = lidas.count(QStringLiteral("ConfirmaCartao(")) + lidas.count(QStringLiteral("DesfazCartao("));
            if (reinicio == 1) {
                EXPECT_EQ(chamadas, 1) << lidas.toStdString();
                EXPECT_TRUE(lidas.contains(c.esperado)) << lidas.toStdString();
            } else {
                EXPECT_EQ(chamadas, 0) << lidas.toStdString();
            }
        }
        // Searched again, because settling reads the stored response and writes to the log once
        // more.
        semSegredos(p);
    }
}

TEST(PayKit, PendingAlertFromTheLibraryIsResolved)
{
    Instalacao p;
    Caixa caixa(p);
    caixa.iniciar();
    p.aprovar();
    // The client takes the number out of the alert and settles that transaction. The second alert
    // has none, so it can only be shown to the operator.
    p.cb("MensagemAlerta", "Transacao pendente!!! NSU: 000031 ");
    p.cb("MensagemAlerta", "Outra pendente!!! sem numero");
    ASSERT_TRUE(caixa.pagar());
    const QString lidas = p.lidas();
    // The confirmation appears before the first alert's own entry, so it was made inside the
    // callback, before control went back to the library.
    EXPECT_TRUE(lidas.contains(QStringLiteral("ConfirmaCartao(000031);cb:MensagemAlerta=0[];cb:MensagemAlerta=0[];")))
        << lidas.toStdString();
    // One for the pending transaction and one for the sale itself.
    EXPECT_EQ(lidas.count(QStringLiteral("ConfirmaCartao(")), 2);
    EXPECT_TRUE(caixa.mensagens.contains(QStringLiteral("Outra pendente!!! sem numero|1|0")));
}

TEST(PayKit, AdministrativeOperations)
{
    using O = TZUDaTEFOperacao;
    struct Caso {
        O operacao;
        QString chamadas;
        bool resultado;
    };
    // Each operation leads to exactly one library call, compared as the whole record. tefopNenhuma
    // leads to none and returns false.
    const Caso casos[] = {
        {O::tefopPagamento, QStringLiteral("ForcaAtualizacaoTabelasPinpad();"), true},
        {O::tefopTesteComunicacao, QStringLiteral("InicializaDPOS();"), true},
        {O::tefopVersao, QStringLiteral("VersaoDPOS();"), true},
        {O::tefopFechamento, QStringLiteral("FinalizaDPOS();"), true},
        {O::tefopRelatResumido, QStringLiteral("TransacaoResumoVendas();"), true},
        {O::tefopCancelamento, QStringLiteral("TransacaoFuncoesAdministrativas(000000000000|000000|") + espacos(128)
                                   + QStringLiteral(");"),
         true},
        {O::tefopNenhuma, QString(), false},
    };
    Instalacao p;
    Caixa caixa(p);
    caixa.iniciar();
    p.texto("VersaoDPOS", "  8.1.2  ");
    for (const Caso& c : casos) {
        SCOPED_TRACE(nomeEnum(c.operacao).toStdString());
        p.limparChamadas();
        caixa.mensagens.clear();
        EXPECT_EQ(caixa.tef.EfetuarAdministrativa(c.operacao, QStringLiteral("ADM")), c.resultado);
        EXPECT_EQ(p.lidas(), c.chamadas);
    }
    // The messages are cleared in every round, so this covers the last case, in which nothing was
    // called.
    EXPECT_TRUE(caixa.mensagens.isEmpty());
    p.limparChamadas();
    // The operation may also be given as text; "4" leads to the same call as tefopVersao. The
    // version is shown without the blanks around it.
    EXPECT_TRUE(caixa.tef.EfetuarAdministrativa(QStringLiteral("4"), QStringLiteral("ADM")));
    EXPECT_EQ(p.lidas(), QStringLiteral("VersaoDPOS();"));
    EXPECT_TRUE(caixa.mensagens.contains(QStringLiteral("8.1.2|1|0")));

    // The day already opened today is not opened again unless forced.
    QFile ini(p.pasta() + QStringLiteral("Bin/dposlocal.ini"));
    // Added to the settings file the client made at start-up; opening it to append keeps the
    // sections already there.
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write(QStringLiteral("[Movimento_ZUDa]\r\nData=%1\r\nFechado=False\r\n")
                  .arg(QDateTime::currentDateTime().toString(Qt::ISODate))
                  .toLatin1());
    ini.close();
    p.limparChamadas();
    EXPECT_TRUE(caixa.tef.EfetuarAdministrativa(O::tefopTesteComunicacao, QStringLiteral("ADM")));
    // No library call is made, yet the operation counts as done and shows the usual success
    // message.
    EXPECT_EQ(p.lidas(), QString());
    EXPECT_TRUE(caixa.mensagens.contains(QStringLiteral("InicializaDPOS executado com sucesso|1|0")));
}

// On Linux the vendor's library goes by its Linux names; the settings may also name the file itself.
// Whichever name it has, that file is the one loaded and the client starts.
TEST(PayKit, LibraryFoundByItsLinuxNamesOrTheFileTheSettingsName)
{
    struct Caso {
        const char* nome;
        bool arquivoNaConfiguracao; // the settings give the file, not the folder
    };
    // The last name is not one the client searches for, so it can only be found through the full
    // path in the settings.
    const Caso casos[] = {
        {"libDPOSDRV.so", false},
        {"libdposdrv.so", false},
        {"dposdrv.so", false},
        {"minha_biblioteca.so", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Instalacao p;
        // Moved, not copied: the same file the test drives.
        const QString arquivo = p.pasta() + QStringLiteral("Bin/") + QString::fromLatin1(c.nome);
        ASSERT_TRUE(QFile::rename(p.biblioteca, arquivo));
        Caixa caixa(p);
        // Replaces the path set by the Caixa, which still points to the name the file had before
        // it was renamed.
        caixa.tef.setPathDLL(c.arquivoNaConfiguracao ? arquivo : p.pasta());
        EXPECT_EQ(erroDe([&] { caixa.iniciar(); }), QString());
        EXPECT_TRUE(caixa.tef.Inicializado());
        QFile log(p.pasta() + QStringLiteral("tef.log"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        // The log gives the full path of the library that was loaded, which proves that it was
        // this file and not another found elsewhere on the system.
        EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("LoadLibFunctions - ") + arquivo));
    }
}
