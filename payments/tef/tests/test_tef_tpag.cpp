// The TPag library object and client against the stand-in library: binding and connection
// errors, the calls and callbacks of a sale, what is sent for the amount and plan, declines and
// cancels, administrative functions, the reading of the answer, a program stopped after an
// approval, and no card number or typed data left in the log or the work folder.
#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/tests/ImprimeQString.h"
#include "payments/tef/tpag/TZUDaTEFAPIClassTPag.h"
#include "payments/tef/tpag/TZUDaTEFRespTPag.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

using namespace kiv::payments::tef;
using namespace kiv::payments::tef::tpag;
using kiv::platform::Decimal;

inline std::ostream& operator<<(std::ostream& os, const QString& s)
{
    return os << s.toStdString();
}

namespace {

const char* const kPAN = "4111111111111111";
const char* const kDigitado = "99117733";
const char* const kAprovada = "nsuRequest=R1;amount=2550;typeTransaction=credit;installments=1;transactionStatus=0;"
                              "date=1700000000000;nsuResponse=NSU9;transactionReceipt=COMPROVANTE@411111******1111;"
                              "brand=VISA;merchantCode=M1;nsuAcquirer=ACQ1;authAcquirer=AUT1;panMasked=4111111111111111";

struct TPagFalso {
    explicit TPagFalso(const char* origem = KIV_FAKE_TPAG)
    {
        QDir().mkpath(dir.filePath(QStringLiteral("vendor")));
        biblioteca = dir.filePath(QStringLiteral("vendor/libDM_SDK.dll"));
        EXPECT_TRUE(QFile::copy(QString::fromLocal8Bit(origem), biblioteca));
        controle.setFileName(biblioteca);
        // Kept mapped for the whole run, so that no later copy reuses the file and its state.
        controle.setLoadHints(QLibrary::PreventUnloadHint);
        EXPECT_TRUE(controle.load()) << controle.errorString().toStdString();
        const auto r = [this](const char* n) { return controle.resolve(n); };
        limpar = reinterpret_cast<void (*)()>(r("FakeTPag_Limpar"));
        limparChamadas = reinterpret_cast<void (*)()>(r("FakeTPag_LimparChamadas"));
        chamadas = reinterpret_cast<const char* (*)()>(r("FakeTPag_Chamadas"));
        retorno = reinterpret_cast<void (*)(const char*, int)>(r("FakeTPag_Retorno"));
        roteiro = reinterpret_cast<void (*)(const char*)>(r("FakeTPag_Roteiro"));
        ultima = reinterpret_cast<void (*)(unsigned, const char*)>(r("FakeTPag_Ultima"));
        lista = reinterpret_cast<void (*)(const char*)>(r("FakeTPag_Lista"));
        recibo = reinterpret_cast<void (*)(const char*)>(r("FakeTPag_Recibo"));
        if (limpar)
            limpar();
    }
    [[nodiscard]] QString pasta() const { return dir.path() + QLatin1Char('/'); }
    [[nodiscard]] QString lidas() const { return QString::fromLatin1(chamadas()); }

    QTemporaryDir dir;
    QString biblioteca;
    QLibrary controle;
    void (*limpar)() = nullptr;
    void (*limparChamadas)() = nullptr;
    const char* (*chamadas)() = nullptr;
    void (*retorno)(const char*, int) = nullptr;
    void (*roteiro)(const char*) = nullptr;
    void (*ultima)(unsigned, const char*) = nullptr;
    void (*lista)(const char*) = nullptr;
    void (*recibo)(const char*) = nullptr;
};

template <class Erro>
QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Erro& e) {
        return e.mensagem();
    }
    return QString();
}

QStringList arquivosCom(const QString& pasta, const QByteArray& texto)
{
    QStringList r;
    QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(texto))
            r << f.fileName();
    }
    return r;
}

// The program's TEF component as the invoicing module sets it up.
struct Caixa {
    explicit Caixa(TPagFalso& falso, bool confirmarAutomaticamente = true) : f(falso), tef(falso.pasta())
    {
        tef.setModelo(TZUDaTEFAPITipo::tefTPag);
        tef.setPathDLL(f.pasta() + QStringLiteral("vendor"));
        tef.setDiretorioTrabalho(f.pasta() + QStringLiteral("tef"));
        tef.ArqLOG = f.pasta() + QStringLiteral("tef.log");
        tef.DadosEstabelecimento.CNPJ = QStringLiteral("12.345.678/0001-99");
        tef.ConfirmarTransacaoAutomaticamente = confirmarAutomaticamente;
        tef.QuandoFinalizarOperacao = [this](TZUDaTEFResp& r) { finalizadas << r.Sucesso; };
        tef.QuandoExibirMensagem = [this](const QString& m, TZUDaTEFAPITela, int) { mensagens << m; };
        tef.QuandoPerguntarMenu = [this](const QString& titulo, const QStringList& opcoes, int& item) {
            menus << titulo + QLatin1Char(':') + opcoes.join(QLatin1Char(';'));
            item = escolhas.isEmpty() ? -1 : escolhas.takeFirst();
        };
        tef.QuandoPerguntarCampo = [](const TZUDaTEFAPIDefinicaoCampo&, QString&, bool&, bool& cancelado) { cancelado = true; };
        tef.QuandoEsperarOperacao = [this](TZUDaTEFAPIOperacaoAPI op, bool& cancelar) {
            esperas << static_cast<int>(op);
            cancelar = cancelarNaEspera;
        };
    }
    TZUDaTEFAPIClassTPag& cliente() { return static_cast<TZUDaTEFAPIClassTPag&>(tef.TEF()); }
    void iniciar()
    {
        tef.Inicializar();
        f.limparChamadas();
    }
    bool pagar(const char* venda, const char* valor = "25.50",
               TZUDaTEFTiposCartao cartoes = {TZUDaTEFTipoCartao::teftcCredito},
               TZUDaTEFModalidadeFinanciamento fin = TZUDaTEFModalidadeFinanciamento::tefmfNaoDefinido, quint8 parcelas = 0,
               TZUDaTEFModalidadePagamento modalidade = TZUDaTEFModalidadePagamento::tefmpCartao)
    {
        return tef.EfetuarPagamento(QString::fromLatin1(venda), Decimal::parse(QString::fromLatin1(valor)), modalidade,
                                    cartoes, fin, parcelas);
    }
    [[nodiscard]] QStringList gravadosCom(const QByteArray& texto) const
    {
        return arquivosCom(f.pasta() + QStringLiteral("tef"), texto)
               + arquivosCom(f.pasta(), texto).filter(QStringLiteral("tef.log"));
    }

    TPagFalso& f;
    TZUDaTEFAPI tef;
    QList<bool> finalizadas;
    QList<int> esperas, escolhas;
    QStringList mensagens, menus;
    bool cancelarNaEspera = false;
};

// The library object on its own, released when the test ends (it is the program's only one).
struct Objeto {
    explicit Objeto(TPagFalso& falso) : f(falso), api(TEFTPagAPI())
    {
        api.setPathLib(f.biblioteca);
        api.setIdentification(QStringLiteral("12.345.678/0001-99"));
        api.OnGravarLog = [this](const QString& l, bool&) { log << l; };
        api.OnExibeMensagem = [](const QString&) {};
        api.OnTransacaoEmAndamento = [](TPagEstadoOperacao, bool&) {};
        api.QuandoPerguntarMenu = [](const QString&, const QStringList&, int&) {};
    }
    ~Objeto()
    {
        api.DesInicializar();
        api.setNomeLib(QString());
        api.OnGravarLog = nullptr;
    }
    TPagFalso& f;
    TPagAPI& api;
    QStringList log;
};

} // namespace

TEST(TPagAPI, SettingsBindingAndConnectionErrors)
{
    {
        TPagFalso f;
        Objeto o(f);
        EXPECT_EQ(o.api.Identification(), QStringLiteral("12345678000199"));
        EXPECT_EQ(o.api.PathLib(), f.pasta() + QStringLiteral("vendor/"));
        o.api.setIdentification(QString());
        EXPECT_EQ(erroDe<EZUDaTEFTPagAPI>([&] { o.api.Inicializar(); }), QStringLiteral("CNPJEmpresa não informado"));
        o.api.setIdentification(QStringLiteral("1"));
        o.api.QuandoPerguntarMenu = nullptr;
        EXPECT_EQ(erroDe<EZUDaTEFTPagAPI>([&] { o.api.Inicializar(); }), QStringLiteral("Evento QuandoPerguntarMenu não atribuido"));
        o.api.QuandoPerguntarMenu = [](const QString&, const QStringList&, int&) {};
        o.api.setNomeLib(QStringLiteral("outra.so"));
        EXPECT_EQ(erroDe<EZUDaTEFTPagAPI>([&] { o.api.Inicializar(); }),
                  QStringLiteral("Erro ao carregar método: configuration da biblioteca: %1vendor/outra.so").arg(f.pasta()));
        o.api.setPathLib(QString());
        EXPECT_EQ(erroDe<EZUDaTEFTPagAPI>([&] { o.api.Inicializar(); }),
                  QStringLiteral("Caminho completo da biblioteca outra.so não informado nas configurações do TEF"));
        EXPECT_TRUE(o.log.contains(QStringLiteral("TPagAPI: CNPJEmpresa não informado")));
    }
    {
        TPagFalso f(KIV_FAKE_TPAG_INCOMPLETA);
        Objeto o(f);
        EXPECT_EQ(erroDe<EZUDaTEFTPagAPI>([&] { o.api.Inicializar(); }),
                  QStringLiteral("Erro ao carregar método: lastReceipt da biblioteca: %1").arg(f.biblioteca));
        EXPECT_FALSE(o.api.Carregada());
    }
    TPagFalso f;
    Objeto o(f);
    o.api.Inicializar();
    EXPECT_EQ(f.lidas(), QStringLiteral("configuration(1,0,1);"));
    EXPECT_EQ(erroDe<EZUDaTEFTPagAPI>([&] { o.api.setPathLib(QStringLiteral("/outra/")); }),
              QStringLiteral("Biblioteca TPag já foi inicializada"));
    // A refused connection reports what the library said during the call, above the code's text.
    f.retorno("initialization", 1014);
    f.roteiro("E:5:TERMINAL NAO CADASTRADO");
    EXPECT_EQ(erroDe<EZUDaTEFTPagAPI>([&] { o.api.Conectar(); }), QStringLiteral("TERMINAL NAO CADASTRADO\r\nLOGON_NOT_PERFORMED"));
    EXPECT_FALSE(o.api.Conectada());
    f.retorno("initialization", 0);
    o.api.Conectar();
    EXPECT_TRUE(o.api.Conectada());
    f.retorno("resetTerminal", 0);
    EXPECT_EQ(o.api.ReiniciarTerminal(), 0);
    EXPECT_FALSE(o.api.Conectada()) << "the next operation connects again";
    for (const auto& [codigo, texto] : {std::pair{0, "OK"}, std::pair{2, "ReturnCode: 2"}, std::pair{1023, "MIN_INSTALLMENT"},
                                        std::pair{65536 + 13, "CANCELED_OPERATION"}})
        EXPECT_EQ(TPagErroToStr(codigo), QString::fromLatin1(texto));
}

// The settings' folder holds the library by its Linux names too; a file the settings name is taken as it is.
TEST(TPagAPI, LibraryFoundByItsLinuxNamesOrTheFileTheSettingsName)
{
    struct Caso {
        const char* nome;
        bool arquivoNaConfiguracao;
    };
    for (const Caso& c : {Caso{"libDM_SDK.so", false}, Caso{"libdm_sdk.so", false},
                          Caso{"minha_biblioteca.so", true}}) {
        SCOPED_TRACE(c.nome);
        TPagFalso f;
        // Moved, not copied: the same file the test drives.
        const QString arquivo = f.pasta() + QStringLiteral("vendor/") + QString::fromLatin1(c.nome);
        ASSERT_TRUE(QFile::rename(f.biblioteca, arquivo));
        Objeto o(f);
        if (c.arquivoNaConfiguracao)
            o.api.setNomeLib(arquivo); // as the client does with a file in the settings
        EXPECT_EQ(erroDe<EZUDaTEFTPagAPI>([&] { o.api.Inicializar(); }), QString());
        EXPECT_TRUE(o.api.Carregada());
        EXPECT_EQ(f.lidas(), QStringLiteral("configuration(1,0,1);"));
    }
}

TEST(TPagCliente, ApprovedSaleCallsCallbacksAndNoSecretsKept)
{
    TPagFalso f;
    Caixa caixa(f);
    caixa.iniciar();
    const QByteArray roteiro = QByteArray("P:1:INSIRA O CARTAO;M:0:CREDITO A VISTA|PARCELADO;A;Q:1:DIGITE:") + kDigitado
                               + QByteArray(":x;S:APROVADA");
    f.roteiro(roteiro.constData());
    f.ultima(0, kAprovada);
    caixa.escolhas = {0};
    ASSERT_TRUE(caixa.pagar("VENDA-1"));
    EXPECT_EQ(f.lidas(), QStringLiteral("transaction(2550,0,3,1,0,0);menu=0;lastTransactionStore(0);"
                                        "freeTransactionPartialList(-1);"));
    EXPECT_EQ(caixa.menus, QStringList{QStringLiteral("MENU_OPTIONS_APPLICATIONS:1 - CREDITO A VISTA;2 - PARCELADO")});
    EXPECT_EQ(caixa.esperas, QList<int>{static_cast<int>(TZUDaTEFAPIOperacaoAPI::opapiPinPad)});
    EXPECT_TRUE(caixa.mensagens.contains(QStringLiteral("INSIRA O CARTAO")));
    EXPECT_TRUE(caixa.mensagens.contains(QStringLiteral("APROVADA")));
    TZUDaTEFResp& r = caixa.tef.UltimaRespostaTEF();
    EXPECT_TRUE(r.Sucesso);
    EXPECT_TRUE(r.Confirmar);
    EXPECT_TRUE(r.Credito);
    EXPECT_EQ(r.ValorTotal, Decimal::parse(u"25.50"));
    EXPECT_EQ(r.NSU, QStringLiteral("ACQ1"));
    EXPECT_EQ(r.Finalizacao, QStringLiteral("NSU9"));
    EXPECT_EQ(r.Rede, QStringLiteral("VISA"));
    EXPECT_EQ(r.PAN(), QStringLiteral("411111******1111"));
    EXPECT_EQ(r.ImagemComprovante1aVia, (QStringList{QStringLiteral("VIA CLIENTE"), QStringLiteral("COMPROVANTE"),
                                                     QStringLiteral("411111******1111")}));
    EXPECT_EQ(r.ImagemComprovante2aVia.first(), QStringLiteral("VIA ESTABELECIMENTO"));
    EXPECT_EQ(r.DataHoraTransacaoHost, QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC).toLocalTime());
    EXPECT_EQ(caixa.tef.RespostasTEF().Count(), 1);
    for (const QByteArray& segredo : {QByteArray(kPAN), QByteArray(kDigitado)}) {
        EXPECT_EQ(caixa.gravadosCom(segredo), QStringList()) << segredo.toStdString();
    }
    EXPECT_FALSE(arquivosCom(f.pasta() + QStringLiteral("tef"), "411111******1111").isEmpty());
}

TEST(TPagCliente, AmountCardKindsAndPlanSent)
{
    using F = TZUDaTEFModalidadeFinanciamento;
    using T = TZUDaTEFTipoCartao;
    struct Caso {
        const char* nome;
        const char* valor;
        TZUDaTEFTiposCartao cartoes;
        F fin;
        quint8 parcelas;
        QString enviado;
    };
    const Caso casos[] = {
        {"no card kind", "10", {}, F::tefmfNaoDefinido, 0, QStringLiteral("transaction(1000,0,3,3,0,0)")},
        {"credit with debit", "10", {T::teftcCredito, T::teftcDebito}, F::tefmfNaoDefinido, 0,
         QStringLiteral("transaction(1000,0,3,1,0,0)")},
        {"debit", "10", {T::teftcDebito}, F::tefmfAVista, 0, QStringLiteral("transaction(1000,0,3,0,0,0)")},
        {"voucher", "10", {T::teftcVoucher}, F::tefmfNaoDefinido, 0, QStringLiteral("transaction(1000,0,3,2,0,0)")},
        {"a fraction of a cent is cut", "10.999", {}, F::tefmfNaoDefinido, 0, QStringLiteral("transaction(1099,0,3,3,0,0)")},
        {"instalments by the shop", "30", {T::teftcCredito}, F::tefmfParceladoEstabelecimento, 3,
         QStringLiteral("transaction(3000,1,3,1,3,0)")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TPagFalso f;
        Caixa caixa(f);
        caixa.iniciar();
        f.retorno("transaction", 1005);
        EXPECT_FALSE(caixa.pagar("V", c.valor, c.cartoes, c.fin, c.parcelas));
        EXPECT_TRUE(f.lidas().contains(c.enviado)) << f.lidas();
    }
    TPagFalso f;
    Caixa caixa(f);
    caixa.iniciar();
    EXPECT_EQ(erroDe<EZUDaTEFErro>([&] {
                  caixa.pagar("V", "10", {}, F::tefmfNaoDefinido, 0, TZUDaTEFModalidadePagamento::tefmpCheque);
              }),
              QStringLiteral("Captura Tipo: tefmpCheque não suportada por: TZUDaTEFAPIClassTPag"));
    EXPECT_FALSE(f.lidas().contains(QStringLiteral("transaction(")));
}

TEST(TPagCliente, DeclinedAndCancelled)
{
    struct Caso {
        const char* nome;
        const char* roteiro;
        int retorno;
        bool cancelarNaEspera;
        QList<int> escolhas;
        QString textoOperador;
    };
    const Caso casos[] = {
        {"declined", "E:1005:TRANSACAO NEGADA", 1005, false, {}, QStringLiteral("TRANSACAO NEGADA")},
        {"cancelled while the pin-pad waits", "P:1:INSIRA O CARTAO;A", 0, true, {}, QString()},
        {"menu left without a choice", "M:1:A|B", 0, false, {-1}, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TPagFalso f;
        Caixa caixa(f);
        caixa.iniciar();
        f.roteiro(c.roteiro);
        f.retorno("transaction", c.retorno);
        f.ultima(0, kAprovada);
        caixa.cancelarNaEspera = c.cancelarNaEspera;
        caixa.escolhas = c.escolhas;
        EXPECT_FALSE(caixa.pagar("V"));
        EXPECT_FALSE(f.lidas().contains(QStringLiteral("lastTransactionStore"))) << f.lidas();
        const TZUDaTEFResp& r = caixa.tef.UltimaRespostaTEF();
        EXPECT_FALSE(r.Sucesso);
        EXPECT_EQ(r.TextoEspecialOperador, c.textoOperador);
        EXPECT_EQ(caixa.tef.RespostasTEF().Count(), 0);
        EXPECT_TRUE(TEFTPagAPI().DadosDaTransacao().contains(
            QStringLiteral("ret=%1").arg(c.retorno ? c.retorno : 13)))
            << TEFTPagAPI().DadosDaTransacao().join(QLatin1Char(' '));
    }
}

TEST(TPagCliente, StoppedAfterTheApprovalIsResolvedOnceOnRestart)
{
    struct Caso {
        const char* nome;
        TZUDaTEFTratamentoTransacaoPendente regra;
        int vendaGravada; // -1: the component is not told; 0/1: what the sale's record says
        bool cancela;
    };
    using P = TZUDaTEFTratamentoTransacaoPendente;
    const Caso casos[] = {
        {"confirmed: the library already holds it", P::tefpenConfirmar, -1, false},
        {"undone: cancelled at the library", P::tefpenEstornar, -1, true},
        {"the sale was recorded", P::tefpenEstornar, 1, false},
        {"the sale was not recorded", P::tefpenConfirmar, 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TPagFalso f;
        {
            Caixa caixa(f, false);
            caixa.iniciar();
            f.ultima(0, kAprovada);
            ASSERT_TRUE(caixa.pagar("VENDA-7"));
        } // the program stops here, the charge left in the work folder
        f.ultima(1, "nsuResponse=NSU10;transactionStatus=7;nsuAcquirer=ACQ2");
        for (int reinicio = 1; reinicio <= 2; ++reinicio) {
            SCOPED_TRACE(reinicio);
            f.limparChamadas();
            Caixa caixa(f);
            caixa.tef.setTratamentoTransacaoPendente(c.regra);
            if (c.vendaGravada >= 0)
                caixa.tef.QuandoVerificarVendaGravada = [&](const QString& v) {
                    return c.vendaGravada == 1 && v == QLatin1String("VENDA-7");
                };
            caixa.tef.Inicializar();
            const int cancelamentos = f.lidas().count(QStringLiteral("cancellation(NSU9,3);"));
            EXPECT_EQ(cancelamentos, reinicio == 1 && c.cancela ? 1 : 0) << f.lidas();
            EXPECT_EQ(caixa.gravadosCom(kPAN), QStringList());
        }
    }
    // An undo the library refuses is not recorded as done: the charge stays for the operator.
    TPagFalso f;
    {
        Caixa caixa(f, false);
        caixa.iniciar();
        f.ultima(0, kAprovada);
        ASSERT_TRUE(caixa.pagar("VENDA-8"));
    }
    f.retorno("cancellation", 1019);
    Caixa caixa(f);
    caixa.tef.setTratamentoTransacaoPendente(P::tefpenEstornar);
    EXPECT_EQ(erroDe<EZUDaTEFErro>([&] { caixa.tef.Inicializar(); }),
              QStringLiteral("A transação TEF NSU ACQ1 não pôde ser desfeita: TRANSACTION_NOT_FOUND"));
    EXPECT_EQ(QDir(f.pasta() + QStringLiteral("tef")).entryList({QStringLiteral("ZUDa_*.tef")}, QDir::Files).size(), 1);
}

TEST(TPagCliente, AdministrativeFunctionsAndCancellation)
{
    struct Caso {
        const char* nome;
        std::function<bool(Caixa&)> executar;
        bool resultado;
        QString enviado;
    };
    const auto adm = [](int escolha) {
        return [escolha](Caixa& c) {
            c.escolhas = {escolha};
            return c.tef.EfetuarAdministrativa(TZUDaTEFOperacao::tefopAdministrativo, QStringLiteral("A"));
        };
    };
    const Caso casos[] = {
        {"menu left", adm(-1), false, QString()},
        {"re-print", adm(0), true, QStringLiteral("lastReceipt(1,0,1);")},
        {"table update", adm(1), true, QStringLiteral("updateTable();")},
        {"reset connects again", adm(3), true, QStringLiteral("resetTerminal();initialization(12345678000199);")},
        {"cancellation by the finalisation code",
         [](Caixa& c) {
             return c.tef.CancelarTransacao(QStringLiteral("ACQ1"), QString(), QDateTime(), Decimal(10), QStringLiteral("NSU9"));
         },
         true, QStringLiteral("cancellation(NSU9,3);lastTransactionStore(1);")},
        {"cancellation by the acquirer's NSU found in the stored list",
         [](Caixa& c) {
             c.f.lista("nsuResponse=NSU5;nsuAcquirer=ACQ0");
             c.f.lista("nsuResponse=NSU9;nsuAcquirer=ACQ1");
             return c.tef.CancelarTransacao(QStringLiteral("ACQ1"), QString(), QDateTime(), Decimal(10));
         },
         true,
         QStringLiteral("listTransactionsStore(0,0,status 0 1 2 3 4 5 6 7,read 0 1 2 3 4 5 6 7);"
                        "freeTransactionPartialList(2);cancellation(NSU9,3);")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TPagFalso f;
        Caixa caixa(f);
        caixa.iniciar();
        f.recibo("REIMPRESSAO@COMPROVANTE");
        f.ultima(1, "nsuResponse=NSU10;transactionStatus=7");
        EXPECT_EQ(c.executar(caixa), c.resultado);
        if (c.enviado.isEmpty()) {
            EXPECT_EQ(f.lidas(), QString());
        } else {
            EXPECT_TRUE(f.lidas().contains(c.enviado)) << f.lidas();
        }
    }
    TPagFalso f;
    Caixa caixa(f);
    caixa.iniciar();
    caixa.escolhas = {0};
    f.recibo("REIMPRESSAO@COMPROVANTE");
    ASSERT_TRUE(caixa.tef.EfetuarAdministrativa(TZUDaTEFOperacao::tefopAdministrativo, QStringLiteral("A")));
    EXPECT_EQ(caixa.tef.UltimaRespostaTEF().ImagemComprovante1aVia,
              (QStringList{QStringLiteral("REIMPRESSAO"), QStringLiteral("COMPROVANTE")}));
    EXPECT_TRUE(caixa.tef.UltimaRespostaTEF().ImagemComprovante2aVia.isEmpty());
    EXPECT_EQ(erroDe<EZUDaTEFErro>([&] { caixa.tef.EfetuarAdministrativa(TZUDaTEFOperacao::tefopVersao, QStringLiteral("A")); }),
              QStringLiteral("Função Administrativa: EfetuarAdministrativa( tefopVersao ) não suportada por: TZUDaTEFAPIClassTPag"));
    EXPECT_EQ(erroDe<EZUDaTEFTPagAPI>([&] {
                  caixa.tef.CancelarTransacao(QString(), QString(), QDateTime(), Decimal(10));
              }),
              QStringLiteral("NSU não informado"));
}

TEST(TPagCliente, ResponseReadFromTheLines)
{
    struct Caso {
        const char* nome;
        QStringList linhas;
        bool sucesso, confirmar;
        int copias;
    };
    const Caso casos[] = {
        {"cancelled status is approved", {QStringLiteral("transactionStatus=7")}, true, false, 0},
        {"rejected status", {QStringLiteral("transactionStatus=6")}, false, false, 0},
        {"a receipt approves without a status", {QStringLiteral("transactionReceipt=A@B")}, true, true, 2},
        {"a re-print gives one copy", {QStringLiteral("transactionReceipt=REIMPRESSAO@B")}, true, true, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TZUDaTEFRespTPag r;
        r.SetStrings(c.linhas);
        EXPECT_EQ(r.Sucesso, c.sucesso);
        EXPECT_EQ(r.Confirmar, c.confirmar);
        EXPECT_EQ(static_cast<int>(!r.ImagemComprovante1aVia.isEmpty()) + static_cast<int>(!r.ImagemComprovante2aVia.isEmpty()),
                  c.copias);
    }
    TZUDaTEFRespTPag r;
    r.SetStrings({QStringLiteral("amount=1999"), QStringLiteral("typeTransaction=voucher"), QStringLiteral("date=20261225143005"),
                  QStringLiteral("msgError=FALHA"), QStringLiteral("panMasked=5555666677778884")});
    EXPECT_EQ(r.ValorTotal, Decimal::parse(u"19.99"));
    EXPECT_TRUE(r.Voucher);
    EXPECT_EQ(r.ModalidadePagto, QStringLiteral("VOUCHER"));
    EXPECT_EQ(r.DataHoraTransacaoHost, QDateTime(QDate(2026, 12, 25), QTime(14, 30, 5)));
    EXPECT_EQ(r.TextoEspecialOperador, QStringLiteral("FALHA"));
    EXPECT_FALSE(r.Conteudo().texto().contains(QStringLiteral("5555666677778884")));
}

TEST(TPagCliente, StoredTransactionsQuery)
{
    TPagFalso f;
    Caixa caixa(f);
    caixa.iniciar();
    f.lista("nsuResponse=NSU5;nsuAcquirer=ACQ0;amount=100;transactionStatus=0");
    f.lista("nsuResponse=NSU6;nsuAcquirer=ACQ1;amount=250;transactionStatus=6");
    TZUDaTEFRespostas lista;
    caixa.cliente().ObterListaDeTransacoes(lista, QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 1, 2), QTime(0, 0)),
                                           {TPagTransactionStatus::TRANSACTION_STATUS_REJECTED,
                                            TPagTransactionStatus::TRANSACTION_STATUS_CONFIRMED},
                                           {TPagReadCardType::READ_CARD_TYPE_TYPED});
    EXPECT_TRUE(f.lidas().contains(QStringLiteral("listTransactionsStore(1767225600000,1767312000000,status 0 6,read 7);"
                                                  "freeTransactionPartialList(2);")))
        << f.lidas();
    ASSERT_EQ(lista.size(), 2U);
    EXPECT_EQ(lista[0]->Finalizacao, QStringLiteral("NSU5"));
    EXPECT_TRUE(lista[0]->Sucesso);
    EXPECT_EQ(lista[1]->ValorTotal, Decimal::parse(u"2.50"));
    EXPECT_FALSE(lista[1]->Sucesso);
}
