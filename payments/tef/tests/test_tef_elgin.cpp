// Card sales through the TEF component with the Elgin client and the stand-in library: loading,
// the JSON sent for each operation, the collection requests answered through the operator events,
// declines and cancellations, a program stopped after an approval, and the JSON utilities.
#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/elgin/TZUDaTEFAPIClassElgin.h"
#include "payments/tef/elgin/TZUDaTEFElginAPI.h"
#include "payments/tef/elgin/TZUDaTEFRespElgin.h"
#include "payments/tef/tests/ImprimeQString.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

using namespace kiv::payments::tef;
using namespace kiv::payments::tef::elgin;
using kiv::platform::Decimal;
namespace U = TZUDaTEFElginUtils;

namespace {

// The sale tests search the work folder for this number and the next string, and neither may
// appear in a file the client writes. The approved answer below carries the card number in masked
// form.
const char* const kPAN = "4111111111111111";
const char* const kSenha = "S3cr3t99";

// An approved final answer that waits for its confirmation.
const char* const kAprovada =
    R"({"tef":{"retorno":"0","sequencial":"42","nsuTransacao":"000123","nomeProvedor":"REDE","valorTotal":"1050",)"
    R"("panMascarado":"411111******1111","tipoCartao":"Credito","codigoAutorizacao":"AUT77",)"
    R"("dataHoraTransacao":"20/12/2026 09:30:00","formaPagamento":"A vista",)"
    R"("comprovanteDiferenciadoLoja":"LOJA\\nLINHA 2","comprovanteDiferenciadoPortador":"CLIENTE"}})";

struct Biblioteca {
    explicit Biblioteca(const char* origem = KIV_FAKE_ELGIN)
    {
        // The copy takes the file name the client looks for, which is why a test can hand over
        // just the folder.
        arquivo = dir.filePath(QString::fromLatin1(kArquivoElgin));
        // EXPECT rather than ASSERT, because the fatal form returns from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(QFile::copy(QString::fromLocal8Bit(origem), arquivo));
        controle.setFileName(arquivo);
        // Kept mapped for the whole run: a later copy may reuse the file's inode, and the system
        // then hands back this same loaded library.
        controle.setLoadHints(QLibrary::PreventUnloadHint);
        EXPECT_TRUE(controle.load()) << controle.errorString().toStdString();
        // resolve gives null for an export that is absent. The functions other than limpar are
        // called without a check, so a library lacking them can serve only for its path, as the
        // incomplete one does in the loading test.
        limpar = reinterpret_cast<void (*)()>(controle.resolve("FakeElgin_Limpar"));
        limparChamadas = reinterpret_cast<void (*)()>(controle.resolve("FakeElgin_LimparChamadas"));
        chamadas = reinterpret_cast<const char* (*)()>(controle.resolve("FakeElgin_Chamadas"));
        resposta = reinterpret_cast<void (*)(const char*, const char*)>(controle.resolve("FakeElgin_Resposta"));
        padrao = reinterpret_cast<void (*)(const char*, const char*)>(controle.resolve("FakeElgin_Padrao"));
        // The library stays mapped between tests and may be the same instance as before, so calls
        // and answers left by an earlier test are wiped here.
        if (limpar)
            limpar();
    }
    // Ends in a slash, so callers append a file name directly.
    QString pasta() const { return dir.path() + QLatin1Char('/'); }
    // The library records one call per line. Skipping empty parts makes an empty record an empty
    // list instead of a list holding one empty string, which the comparisons with QStringList()
    // depend on.
    QStringList lidas() const { return QString::fromUtf8(chamadas()).split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    // Arguments of the recorded calls to one function, in call order. "ConfirmarOperacaoTEF(42|1)"
    // has 26 characters and its prefix 21, so 26 - 21 - 1 = 4 characters remain, "42|1".
    QStringList de(const char* funcao) const
    {
        QStringList r;
        // The bracket belongs to the prefix so that a function whose name merely begins with this
        // one is not matched.
        const QString prefixo = QString::fromLatin1(funcao) + QLatin1Char('(');
        for (const QString& l : lidas())
            if (l.startsWith(prefixo))
                r << l.mid(prefixo.size(), l.size() - prefixo.size() - 1);
        return r;
    }

    QTemporaryDir dir;
    QString arquivo;
    QLibrary controle;
    void (*limpar)() = nullptr;
    void (*limparChamadas)() = nullptr;
    const char* (*chamadas)() = nullptr;
    // Takes a function name and the JSON that function is to return. Repeated calls for one
    // function queue up: the sale test sets five answers and they are consumed in that order.
    void (*resposta)(const char*, const char*) = nullptr;
    void (*padrao)(const char*, const char*) = nullptr;
};

// The payment component wired to an operator who answers from prepared lists and whose events are
// recorded. The handlers capture this, so an object must stay where it was built and not be
// copied.
struct Caixa {
    explicit Caixa(Biblioteca& biblioteca, bool confirmarAutomaticamente = true) : b(biblioteca), tef(b.pasta())
    {
        tef.setModelo(TZUDaTEFAPITipo::tefApiElgin);
        tef.setPathDLL(b.pasta());
        // Pending transactions are stored below the library's folder, so they survive this object
        // and a second Caixa on the same Biblioteca finds them, as after a program restart.
        tef.setDiretorioTrabalho(b.pasta() + QStringLiteral("tef"));
        tef.ArqLOG = b.pasta() + QStringLiteral("tef.log");
        tef.ConfirmarTransacaoAutomaticamente = confirmarAutomaticamente;
        tef.QuandoFinalizarOperacao = [this](TZUDaTEFResp& r) { finalizadas << r.Sucesso; };
        // Stored as time, bar, text, for example "-30000|AGUARDE", so one string comparison covers
        // both values. The number is filled in first, as message text containing a percent marker
        // would otherwise be substituted again.
        tef.QuandoExibirMensagem = [this](const QString& m, TZUDaTEFAPITela, int ms) {
            mensagens << QStringLiteral("%1|%2").arg(ms).arg(m);
        };
        tef.QuandoPerguntarMenu = [this](const QString& titulo, const QStringList& opcoes, int& item) {
            menus << titulo + QLatin1Char(':') + opcoes.join(QLatin1Char(','));
            // With no prepared choice the first entry is taken; a prepared -1 stands for the
            // operator closing the menu.
            item = escolhas.isEmpty() ? 0 : escolhas.takeFirst();
        };
        // An unprepared question gets an empty answer. The text "<cancela>" is a marker of these
        // tests that raises the cancel flag.
        tef.QuandoPerguntarCampo = [this](const TZUDaTEFAPIDefinicaoCampo& d, QString& r, bool&, bool& cancelado) {
            campos << d;
            r = respostas.isEmpty() ? QString() : respostas.takeFirst();
            cancelado = r == QLatin1String("<cancela>");
        };
        tef.QuandoExibirQRCode = [this](const QString& dados) { qrcodes << dados; };
        // Tells the component whether the shop recorded a sale, which decides between confirming
        // and undoing a pending approval. By default no sale counts as recorded.
        tef.QuandoVerificarVendaGravada = [this](const QString& documento) { return vendasGravadas.contains(documento); };
    }
    // The unchecked cast holds because the constructor selected the Elgin model; switching the
    // model afterwards would make it invalid.
    TZUDaTEFAPIClassElgin& cliente() { return static_cast<TZUDaTEFAPIClassElgin&>(tef.TEF()); }
    // Drops the calls made during start-up, so a test counts from its own first operation. The
    // start-up test calls Inicializar directly because those are the calls it inspects.
    void iniciar()
    {
        tef.Inicializar();
        b.limparChamadas();
    }
    // The amount is passed as text and parsed to a decimal, so 10.50 never goes through binary
    // floating point. The default equals the 1050 in kAprovada.
    bool pagar(const char* venda, const char* valor = "10.50", const TZUDaTEFTiposCartao& cartoes = {},
               TZUDaTEFModalidadeFinanciamento fin = TZUDaTEFModalidadeFinanciamento::tefmfNaoDefinido,
               quint8 parcelas = 0, TZUDaTEFModalidadePagamento modalidade = TZUDaTEFModalidadePagamento::tefmpCartao)
    {
        return tef.EfetuarPagamento(QString::fromLatin1(venda), Decimal::parse(QString::fromLatin1(valor)), modalidade,
                                    cartoes, fin, parcelas);
    }

    // Declared before tef because members are initialised in declaration order and tef's
    // constructor argument is read through this reference.
    Biblioteca& b;
    TZUDaTEFAPI tef;
    QList<bool> finalizadas;
    QStringList mensagens, menus, respostas, qrcodes, vendasGravadas;
    QList<TZUDaTEFAPIDefinicaoCampo> campos;
    QList<int> escolhas;
};

// Names of the files at any depth below the folder that contain the given bytes. The comparison is
// on raw bytes, so text must be given in the encoding the file uses.
QStringList arquivosCom(const QString& pasta, const QByteArray& texto)
{
    QStringList r;
    QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString n = it.next();
        // The library copy lies in the same folder and is not output of the client, so it is left
        // out of the search.
        if (n.endsWith(QLatin1String(".dll")))
            continue;
        QFile f(n);
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(texto))
            r << f.fileName();
    }
    return r;
}

// Files of stored transactions. A work folder that does not exist also gives an empty list, so
// this can be asked before anything was stored.
QStringList arquivosTef(const Biblioteca& b)
{
    return QDir(b.pasta() + QStringLiteral("tef")).entryList({QStringLiteral("ZUDa_*.tef")}, QDir::Files, QDir::Name);
}

// Message of the component's error, or an empty string when nothing was thrown, which lets a table
// use an empty text for success. Other exception types pass through and fail the test.
QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaTEFErro& e) {
        return e.mensagem();
    }
    return QString();
}

// The JSON sent as the second argument of a recorded call ("code|json|flag" or "json|flag").
QJsonObject enviado(const QString& argumentos)
{
    // Searching for the first opening and last closing brace keeps nested objects whole and drops
    // the code and flag around them: "1|{...}|1" yields just the object.
    const int a = argumentos.indexOf(QLatin1Char('{'));
    const int z = argumentos.lastIndexOf(QLatin1Char('}'));
    return U::jsonify(argumentos.mid(a, z - a + 1));
}

} // namespace

TEST(Elgin, LoadingNeedsAFullPathAndEveryFunction)
{
    // the name the local settings carry picks this client
    TZUDaTEFAPI escolhido;
    escolhido.setModelo(modeloDeNome(QStringLiteral("tefApiElgin")).value());
    EXPECT_NE(dynamic_cast<TZUDaTEFAPIClassElgin*>(&escolhido.TEF()), nullptr);

    Biblioteca b;
    Biblioteca incompleta(KIV_FAKE_ELGIN_INCOMPLETA);
    // An empty erro means that loading must succeed with this path.
    struct Caso {
        const char* nome;
        QString caminho;
        QString erro;
    };
    // A folder is completed with the library's file name, with or without a trailing separator. A
    // bare file name is refused with the same message as an empty path, although the name itself
    // is right.
    const Caso casos[] = {
        {"folder", b.dir.path(), QString()},
        {"folder with a trailing separator", b.pasta(), QString()},
        {"the file itself", b.arquivo, QString()},
        {"nothing set", QString(), QStringLiteral("Biblioteca não encontrada: E1_Tef01.dll")},
        {"a bare name", QStringLiteral("E1_Tef01.dll"), QStringLiteral("Biblioteca não encontrada: E1_Tef01.dll")},
        // never called by the client, still required
        {"a function missing", incompleta.arquivo,
         QStringLiteral("Erro ao carregar a função:RecuperarOperacaoTEF de: ") + incompleta.arquivo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Caixa caixa(b);
        // Replaces the valid path the Caixa constructor has already set.
        caixa.tef.setPathDLL(c.caminho);
        EXPECT_EQ(erroDe([&] { caixa.tef.Inicializar(); }), c.erro);
        // A failed load must also leave the component uninitialised, not just report the error.
        EXPECT_EQ(caixa.tef.Inicializado(), c.erro.isEmpty());
    }
}

TEST(Elgin, StartUpIdentifiesThePointOfSale)
{
    Biblioteca b;
    Caixa caixa(b);
    caixa.tef.DadosTerminal.EnderecoServidor = QStringLiteral("127.0.0.1");
    caixa.tef.DadosTerminal.CodFilial = QStringLiteral("01");
    caixa.tef.DadosTerminal.CodTerminal = QStringLiteral("PDV7");
    caixa.tef.DadosAutomacao.setNomeAplicacao(QStringLiteral("Caixa"));
    caixa.tef.DadosAutomacao.setVersaoAplicacao(QStringLiteral("1.2"));
    caixa.tef.DadosEstabelecimento.setRazaoSocial(QStringLiteral("LOJA X"));
    caixa.tef.Inicializar();
    // The address was given without a port, and 60906 is sent along with it.
    EXPECT_EQ(b.de("SetClientTCP"), QStringList{QStringLiteral("127.0.0.1|60906")});
    // The version appears twice: joined to the application name in the first argument and alone in
    // the second.
    EXPECT_EQ(b.de("ConfigurarDadosPDV"), QStringList{QStringLiteral("Caixa 1.2|1.2|LOJA X|01|PDV7")});
    const QJsonObject abertura = U::jsonify(b.de("IniciarOperacaoTEF").value(0));
    EXPECT_EQ(abertura.value(QStringLiteral("textoPinpad")).toString(), QStringLiteral("Caixa"));
    EXPECT_EQ(abertura.value(QStringLiteral("identificadorPontoCaptura")).toString(), QStringLiteral("PDV7"));
    EXPECT_EQ(abertura.value(QStringLiteral("loja")).toString(), QStringLiteral("01"));
    // The client now holds 41 as its last sequence number, and the next operation uses the one
    // after it. That is where the 42 in the sale tests comes from.
    EXPECT_EQ(caixa.cliente().Sequencial(), QStringLiteral("41"));
}

TEST(Elgin, SaleWithTheCollectionDialogue)
{
    Biblioteca b;
    Caixa caixa(b);
    caixa.iniciar();
    // This request has a message but no input type, so it is shown without a question and
    // acknowledged with empty information.
    b.resposta("RealizarPagamentoTEF",
               R"({"tef":{"automacao_coleta_retorno":"0","automacao_coleta_sequencial":"1","mensagemResultado":"AGUARDE"}})");
    // The quotes protect the semicolon inside the second option, so the list has two entries and
    // not three.
    b.resposta("RealizarPagamentoTEF", R"({"tef":{"automacao_coleta_retorno":"0","automacao_coleta_sequencial":"2",)"
                                       R"("mensagemResultado":"FORMA","automacao_coleta_tipo":"X",)"
                                       R"("automacao_coleta_opcao":"A vista;\"Parc;elado\""}})");
    b.resposta("RealizarPagamentoTEF", R"({"tef":{"automacao_coleta_retorno":"0","automacao_coleta_sequencial":"3",)"
                                       R"("mensagemResultado":"DIGITE O CPF","automacao_coleta_tipo":"N",)"
                                       R"("automacao_coleta_mascara":"999.999.999-99"}})");
    // Type X again, but with no option list, so it becomes a typed field instead of a menu. The
    // prompt SENHA is expected to hide the input, while the CPF prompt is not.
    b.resposta("RealizarPagamentoTEF", R"({"tef":{"automacao_coleta_retorno":"0","automacao_coleta_sequencial":"4",)"
                                       R"("mensagemResultado":"SENHA","automacao_coleta_tipo":"X"}})");
    b.resposta("RealizarPagamentoTEF", kAprovada);
    // Index 1 selects the second menu entry, Parc;elado. The two typed answers are used up in
    // question order.
    caixa.escolhas = {1};
    caixa.respostas = {QStringLiteral("12345678909"), QString::fromLatin1(kSenha)};
    ASSERT_TRUE(caixa.pagar("VENDA-1", "10.50", {TZUDaTEFTipoCartao::teftcCredito}, TZUDaTEFModalidadeFinanciamento::tefmfAVista));

    const QStringList pagamentos = b.de("RealizarPagamentoTEF");
    // One opening call plus a reply to each of the four requests. ASSERT stops here on a mismatch,
    // since the indexing below needs all five entries.
    ASSERT_EQ(pagamentos.size(), 5);
    EXPECT_TRUE(pagamentos[0].startsWith(QStringLiteral("1|"))) << pagamentos[0].toStdString();
    // The last argument is 1 on the call that opens the payment and 0 on the replies that continue
    // it.
    EXPECT_TRUE(pagamentos[0].endsWith(QStringLiteral("|1")));
    const QJsonObject venda = enviado(pagamentos[0]);
    EXPECT_EQ(venda.value(QStringLiteral("sequencial")).toString(), QStringLiteral("42"));
    // The sale amount travels without a decimal separator: 10.50 becomes "1050".
    EXPECT_EQ(venda.value(QStringLiteral("valorTotal")).toString(), QStringLiteral("1050"));
    EXPECT_EQ(venda.value(QStringLiteral("tipoCartao")).toString(), QStringLiteral("Credito"));
    EXPECT_EQ(venda.value(QStringLiteral("formaPagamento")).toString(), QStringLiteral("A vista"));
    // Each reply carries the request's sequence and what the operator answered.
    const QStringList informados = {QString(), QStringLiteral("Parc;elado"), QStringLiteral("12345678909"),
                                    QString::fromLatin1(kSenha)};
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(pagamentos[i].startsWith(QStringLiteral("0|")));
        EXPECT_TRUE(pagamentos[i].endsWith(QStringLiteral("|0")));
        const QJsonObject r = enviado(pagamentos[i]);
        // Call 0 opened the payment, so call i answers request i, whose answer sits at
        // informados[i - 1].
        EXPECT_EQ(r.value(QStringLiteral("automacao_coleta_sequencial")).toString(), QString::number(i));
        EXPECT_EQ(r.value(QStringLiteral("automacao_coleta_retorno")).toString(), QStringLiteral("0"));
        EXPECT_EQ(r.value(QStringLiteral("automacao_coleta_informacao")).toString(), informados[i - 1]);
    }
    EXPECT_TRUE(caixa.mensagens.contains(QStringLiteral("-30000|AGUARDE")));
    // The menu shows numbered, upper-case entries, yet the reply checked above carries the option
    // as the library spelled it.
    EXPECT_EQ(caixa.menus, QStringList{QStringLiteral("FORMA:[0]A VISTA,[1]PARC;ELADO")});
    ASSERT_EQ(caixa.campos.size(), 2);
    EXPECT_EQ(caixa.campos[0].TipoDeEntrada, TZUDaTEFAPITiposEntrada::tedNumerico);
    EXPECT_EQ(caixa.campos[0].MascaraDeCaptura, QStringLiteral("999.999.999-99"));
    EXPECT_FALSE(caixa.campos[0].OcultarDadosDigitados);
    EXPECT_TRUE(caixa.campos[1].OcultarDadosDigitados);

    // Confirmed once, by its sequence number, after it was stored.
    EXPECT_EQ(b.de("ConfirmarOperacaoTEF"), QStringList{QStringLiteral("42|1")});
    TZUDaTEFResp& r = caixa.tef.UltimaRespostaTEF();
    EXPECT_TRUE(r.Sucesso);
    EXPECT_EQ(r.ValorTotal, Decimal::parse(u"10.50"));
    EXPECT_EQ(r.NSU, QStringLiteral("000123"));
    EXPECT_EQ(r.Rede, QStringLiteral("REDE"));
    // The library's sequence number is kept as the finalisation code, the same value the
    // confirmation sends.
    EXPECT_EQ(r.Finalizacao, QStringLiteral("42"));
    EXPECT_TRUE(r.Credito);
    EXPECT_EQ(r.TipoOperacao, TZUDaTEFRespTipoOperacao::opAvista);
    // the escape's backslash stays, as the library's receipt formatting asks
    EXPECT_EQ(r.ImagemComprovante1aVia, (QStringList{QStringLiteral("LOJA\\"), QStringLiteral("LINHA 2")}));
    EXPECT_EQ(r.ImagemComprovante2aVia, QStringList{QStringLiteral("CLIENTE")});
    EXPECT_EQ(r.NFCeSAT.UltimosQuatroDigitos, QStringLiteral("1111"));
    EXPECT_EQ(r.DataHoraTransacaoHost, QDateTime(QDate(2026, 12, 20), QTime(9, 30)));
    EXPECT_EQ(caixa.finalizadas, QList<bool>{true});
    // Confirming does not remove the stored transaction during the same session. At a later start
    // the file is settled and gone, as the restart test checks.
    EXPECT_EQ(arquivosTef(b).size(), 1);
    for (const QByteArray& segredo : {QByteArray(kPAN), QByteArray(kSenha)})
        EXPECT_EQ(arquivosCom(b.pasta(), segredo), QStringList()) << segredo.constData();
    QFile arquivoLog(b.pasta() + QStringLiteral("tef.log"));
    ASSERT_TRUE(arquivoLog.open(QIODevice::ReadOnly));
    // Read as Latin-1 while the expected lines are decoded from UTF-8, so the accented line
    // matches only if the log is written with one byte per character.
    const QString log = QString::fromLatin1(arquivoLog.readAll());
    // Starting each search just behind the previous hit checks the order as well as the presence
    // of the lines. A missing line gives -1, fails, and leaves the position unchanged, so the
    // remaining lines are still compared.
    int anterior = -1;
    for (const char* linha : {"IniciarOperacaoTEF : ", "Vender: 42", "RealizarPagamentoTEF: ", "--> codigoOperacao : 1",
                              "--> dadosCaptura : {\"automacao_coleta_informacao\":\"********\"",
                              "TRANSAÇÃO OK, INICIANDO CONFIRMAÇÃO...", "ConfirmarOperacaoTEF :", "--> id: 42",
                              "FinalizarOperacaoTEF : "}) {
        const int p = log.indexOf(QString::fromUtf8(linha), anterior + 1);
        EXPECT_GT(p, anterior) << linha;
        anterior = std::max(p, anterior);
    }
    // Every library operation opened was closed again.
    EXPECT_GE(b.de("FinalizarOperacaoTEF").size(), 1);
}

TEST(Elgin, DeclinedAndCancelled)
{
    struct Caso {
        const char* nome;
        QList<const char*> pedidos; // collection requests before the final answer
        QList<int> escolhas;
        QStringList respostas;
        const char* final_;
        QString retornoEnviado; // the reply's coleta_retorno after the question
        QString texto;
    };
    // The first three cases end in a final answer with retorno 9. In the last one the library
    // breaks off the collection itself, so no further call follows and final_ is null. Its text
    // comes from mensagemResultado, not from the outer mensagem.
    const Caso casos[] = {
        {"declined", {}, {}, {}, R"({"tef":{"retorno":"9","mensagemResultado":"TRANSACAO NEGADA"}})", {},
         QStringLiteral("TRANSACAO NEGADA")},
        {"menu cancelled",
         {R"({"tef":{"automacao_coleta_retorno":"0","automacao_coleta_sequencial":"1","mensagemResultado":"FORMA",)"
          R"("automacao_coleta_tipo":"X","automacao_coleta_opcao":"A;B"}})"},
         {-1}, {}, R"({"tef":{"retorno":"9","mensagemResultado":"CANCELADA"}})", QStringLiteral("9"),
         QStringLiteral("CANCELADA")},
        {"typed entry cancelled",
         {R"({"tef":{"automacao_coleta_retorno":"0","automacao_coleta_sequencial":"1","mensagemResultado":"CPF",)"
          R"("automacao_coleta_tipo":"N"}})"},
         {}, {QStringLiteral("<cancela>")}, R"({"tef":{"retorno":"9","mensagemResultado":"CANCELADA"}})",
         QStringLiteral("9"), QStringLiteral("CANCELADA")},
        {"collection ended by the library",
         {R"({"codigo":5,"mensagem":"PINPAD DESCONECTADO","tef":{"automacao_coleta_retorno":"9",)"
          R"("mensagemResultado":"ERRO"}})"},
         {}, {}, nullptr, {}, QStringLiteral("ERRO")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new library and component for each case, so no queued answer or stored file carries
        // over.
        Biblioteca b;
        Caixa caixa(b);
        caixa.iniciar();
        for (const char* p : c.pedidos)
            b.resposta("RealizarPagamentoTEF", p);
        if (c.final_)
            b.resposta("RealizarPagamentoTEF", c.final_);
        caixa.escolhas = c.escolhas;
        caixa.respostas = c.respostas;
        EXPECT_FALSE(caixa.pagar("VENDA-2"));
        TZUDaTEFResp& r = caixa.tef.UltimaRespostaTEF();
        EXPECT_FALSE(r.Sucesso);
        EXPECT_EQ(r.TextoEspecialOperador, c.texto);
        if (!c.retornoEnviado.isEmpty()) {
            // Entry 0 is the opening call, so entry 1 is the reply to the question. After a
            // cancelled menu or field it reports 9, and the library still has the last word with
            // its final answer.
            const QJsonObject resposta = enviado(b.de("RealizarPagamentoTEF").value(1));
            EXPECT_EQ(resposta.value(QStringLiteral("automacao_coleta_retorno")).toString(), c.retornoEnviado);
        }
        // The same function both confirms and undoes, so an empty list means neither was sent: a
        // decline leaves nothing to settle.
        EXPECT_EQ(b.de("ConfirmarOperacaoTEF"), QStringList());
        EXPECT_EQ(arquivosTef(b), QStringList());
    }
    // Without mensagemResultado the outer mensagem reaches the operator instead. It is shown with
    // 30000, whereas the waiting message of the sale test had -30000.
    Biblioteca b;
    Caixa caixa(b);
    caixa.iniciar();
    b.resposta("RealizarPagamentoTEF",
               R"({"codigo":5,"mensagem":"PINPAD DESCONECTADO","tef":{"automacao_coleta_retorno":"9"}})");
    EXPECT_FALSE(caixa.pagar("VENDA-3"));
    EXPECT_TRUE(caixa.mensagens.contains(QStringLiteral("30000|PINPAD DESCONECTADO")));
}

TEST(Elgin, WhatIsSentForAmountCardsAndPlan)
{
    using T = TZUDaTEFTipoCartao;
    using Fi = TZUDaTEFModalidadeFinanciamento;
    // The text columns are expected JSON values, and an empty one means the field reads as empty.
    // pos switches the client to its other range of operation codes.
    struct Caso {
        const char* nome;
        const char* valor;
        TZUDaTEFTiposCartao cartoes;
        Fi fin;
        quint8 parcelas;
        bool pos;
        int codigo;
        QString tipoCartao, forma, financiamento, numeroParcelas, valorTotal;
    };
    // One card type selects its own code, while none or several give 0 and leave tipoCartao empty.
    // A voucher has code 3 but is sent as Debito. One instalment omits the count. Amounts lose
    // just the separator, so 0.50 stays "050" and 1 becomes "100".
    const Caso casos[] = {
        {"credit and debit", "56.78", {T::teftcCredito, T::teftcDebito}, Fi::tefmfNaoDefinido, 0, false, 0, {}, {}, {}, {},
         QStringLiteral("5678")},
        {"debit through the POS range", "1", {T::teftcDebito}, Fi::tefmfNaoDefinido, 0, true, 42, {}, {}, {}, {},
         QStringLiteral("100")},
        {"voucher", "0.50", {T::teftcVoucher}, Fi::tefmfNaoDefinido, 0, false, 3, QStringLiteral("Debito"), {}, {}, {},
         QStringLiteral("050")},
        {"one instalment", "1", {}, Fi::tefmfParceladoEmissor, 1, false, 0, {}, QStringLiteral("Parcelado"),
         QStringLiteral("Administradora"), {}, QStringLiteral("100")},
        {"three instalments by the shop", "1", {T::teftcCredito}, Fi::tefmfParceladoEstabelecimento, 3, false, 1,
         QStringLiteral("Credito"), QStringLiteral("Parcelado"), QStringLiteral("Estabelecimento"), QStringLiteral("3"),
         QStringLiteral("100")},
        {"post-dated", "1234.56", {}, Fi::tefmfPredatado, 0, false, 0, {}, QStringLiteral("Pre-datado"), {}, {},
         QStringLiteral("123456")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Biblioteca b;
        Caixa caixa(b);
        caixa.cliente().ComunicacaoPOS = c.pos;
        caixa.iniciar();
        // The same approval for 10.50 on credit answers every case, whatever was asked for. The
        // sale still succeeds, so the table tests what is sent and not how the answer is read.
        b.resposta("RealizarPagamentoTEF", kAprovada);
        ASSERT_TRUE(caixa.pagar("V", c.valor, c.cartoes, c.fin, c.parcelas));
        const QString chamada = b.de("RealizarPagamentoTEF").value(0);
        EXPECT_TRUE(chamada.startsWith(QString::number(c.codigo) + QLatin1Char('|'))) << chamada.toStdString();
        const QJsonObject j = enviado(chamada);
        EXPECT_EQ(j.value(QStringLiteral("tipoCartao")).toString(), c.tipoCartao);
        EXPECT_EQ(j.value(QStringLiteral("formaPagamento")).toString(), c.forma);
        EXPECT_EQ(j.value(QStringLiteral("tipoFinanciamento")).toString(), c.financiamento);
        EXPECT_EQ(j.value(QStringLiteral("numeroParcelas")).toString(), c.numeroParcelas);
        // A missing key and an empty string both read as empty text, so the key's absence needs
        // its own check.
        EXPECT_EQ(j.contains(QStringLiteral("numeroParcelas")), !c.numeroParcelas.isEmpty());
        EXPECT_EQ(j.value(QStringLiteral("valorTotal")).toString(), c.valorTotal);
    }
    // A wallet payment goes through the PIX function, its collections too.
    Biblioteca b;
    Caixa caixa(b);
    caixa.iniciar();
    // The QRCODE prefix sends the text to the QR code event instead of a question, and the event
    // receives it with the prefix still on.
    b.resposta("RealizarPixTEF", R"({"tef":{"automacao_coleta_retorno":"0","automacao_coleta_sequencial":"1",)"
                                 R"("mensagemResultado":"QRCODE;00020101021226"}})");
    b.resposta("RealizarPixTEF", kAprovada);
    ASSERT_TRUE(caixa.pagar("V", "1", {}, Fi::tefmfNaoDefinido, 0, TZUDaTEFModalidadePagamento::tefmpCarteiraVirtual));
    EXPECT_EQ(b.de("RealizarPixTEF").size(), 2);
    EXPECT_EQ(b.de("RealizarPagamentoTEF"), QStringList());
    EXPECT_EQ(caixa.qrcodes, QStringList{QStringLiteral("QRCODE;00020101021226")});
}

TEST(Elgin, StoppedAfterTheApprovalIsSettledAtTheNextStart)
{
    // Both outcomes for the pending approval: the shop recorded the sale before stopping, or it
    // did not.
    for (bool vendaGravada : {true, false}) {
        SCOPED_TRACE(vendaGravada);
        // Lives outside the inner block, so the work folder remains when the first Caixa is
        // destroyed.
        Biblioteca b;
        {
            // Automatic confirmation is off, so the approval stays stored and unconfirmed when
            // this object goes away.
            Caixa caixa(b, false);
            caixa.iniciar();
            b.resposta("RealizarPagamentoTEF", kAprovada);
            ASSERT_TRUE(caixa.pagar("VENDA-7"));
            EXPECT_EQ(b.de("ConfirmarOperacaoTEF"), QStringList()) << "nothing confirmed before the sale is recorded";
        }
        // The first restart settles the transaction. The second must send nothing, which shows
        // that the settled one is not picked up again.
        for (int reinicio = 1; reinicio <= 2; ++reinicio) {
            SCOPED_TRACE(reinicio);
            b.limparChamadas();
            Caixa caixa(b);
            if (vendaGravada)
                caixa.vendasGravadas = {QStringLiteral("VENDA-7")};
            caixa.tef.Inicializar();
            // A recorded sale is confirmed with "42|1"; an unrecorded one is undone with "42|0",
            // so the customer is not charged for a sale the shop does not have.
            const QStringList esperado =
                reinicio == 1 ? QStringList{vendaGravada ? QStringLiteral("42|1") : QStringLiteral("42|0")} : QStringList();
            EXPECT_EQ(b.de("ConfirmarOperacaoTEF"), esperado);
            EXPECT_EQ(arquivosTef(b), QStringList());
        }
    }
}

TEST(Elgin, AdministrativeCancellationAndAbort)
{
    Biblioteca b;
    Caixa caixa(b);
    caixa.iniciar();
    // retorno 1 is a success with nothing left to confirm, unlike the 0 in kAprovada.
    b.resposta("RealizarAdmTEF", R"({"tef":{"retorno":"1","comprovanteDiferenciadoLoja":"ESTORNO"}})");
    EXPECT_TRUE(caixa.tef.CancelarTransacao(QStringLiteral("000123"), QStringLiteral("AUT77"),
                                            QDateTime(QDate(2026, 12, 20), QTime(9, 0)), Decimal::parse(u"10.5"),
                                            QStringLiteral("42"), QStringLiteral("REDE")));
    const QString cancelamento = b.de("RealizarAdmTEF").value(0);
    EXPECT_TRUE(cancelamento.startsWith(QStringLiteral("1|")));
    const QJsonObject j = enviado(cancelamento);
    // The date goes out with a two-digit year and without the 09:00 passed in.
    EXPECT_EQ(j.value(QStringLiteral("transacao_data")).toString(), QStringLiteral("20/12/26"));
    EXPECT_EQ(j.value(QStringLiteral("transacao_nsu")).toString(), QStringLiteral("000123"));
    // Here the amount keeps its point and two decimals, 10.5 becoming "10.50", unlike the bare
    // digits of a sale.
    EXPECT_EQ(j.value(QStringLiteral("transacao_valor")).toString(), QStringLiteral("10.50"));
    EXPECT_EQ(j.value(QStringLiteral("sequencial")).toString(), QStringLiteral("42"));

    // No answer is prepared for these operations and their result is discarded, because just the
    // operation code at the front is of interest.
    for (const auto& [operacao, codigo] : {std::pair{TZUDaTEFOperacao::tefopReimpressao, "3"},
                                           std::pair{TZUDaTEFOperacao::tefopAdministrativo, "0"}}) {
        b.limparChamadas();
        (void)caixa.tef.EfetuarAdministrativa(operacao, QStringLiteral("ADM"));
        EXPECT_TRUE(b.de("RealizarAdmTEF").value(0).startsWith(QString::fromLatin1(codigo) + QLatin1Char('|')));
    }
    b.limparChamadas();
    caixa.tef.AbortarTransacaoEmAndamento();
    // Aborting sends exactly one call, and its 0 flag marks it as an undo rather than a
    // confirmation.
    EXPECT_EQ(b.de("ConfirmarOperacaoTEF").size(), 1);
    EXPECT_TRUE(b.de("ConfirmarOperacaoTEF").value(0).endsWith(QStringLiteral("|0")));
}

TEST(Elgin, PinPadDatumReleasesTheLibrary)
{
    Biblioteca b;
    Caixa caixa(b);
    caixa.iniciar();
    b.resposta("RealizarColetaPinPad", R"({"tef":{"retorno":"1","resultadoCapturaPinPad":"12345678909"}})");
    // The capture takes two steps: the datum is collected first, then sent back formatted as
    // 123.456.789-09 for the customer to confirm.
    b.resposta("ConfirmarCapturaPinPad", R"({"tef":{"retorno":"1","resultadoCapturaPinPad":"12345678909"}})");
    EXPECT_EQ(caixa.tef.ObterDadoPinPad(TZUDaTEFAPIDadoPinPad::dpCPF), QStringLiteral("12345678909"));
    EXPECT_EQ(b.de("RealizarColetaPinPad"), QStringList{QStringLiteral("2|0")});
    EXPECT_EQ(b.de("ConfirmarCapturaPinPad"), QStringList{QStringLiteral("2|123.456.789-09")});
    // what the customer typed stays out of the log
    EXPECT_EQ(arquivosCom(b.pasta(), "12345678909"), QStringList());
    EXPECT_EQ(arquivosCom(b.pasta(), "123.456.789-09"), QStringList());
    // Reading a datum leaves the component uninitialised, so a payment afterwards is refused until
    // Inicializar runs again.
    EXPECT_FALSE(caixa.tef.Inicializado());
    EXPECT_EQ(erroDe([&] { caixa.pagar("V"); }), QStringLiteral("Componente não está inicializado"));
    caixa.tef.Inicializar();
    // Initialised again first, as otherwise the error above could hide the one expected here. The
    // message names both the kind of datum and the client class.
    EXPECT_EQ(erroDe([&] { (void)caixa.tef.ObterDadoPinPad(TZUDaTEFAPIDadoPinPad::dpToken); }),
              QStringLiteral("Captura Tipo: dpToken não suportada por: TZUDaTEFAPIClassElgin"));
}

TEST(Elgin, JsonAndFormatUtilities)
{
    // An empty sequence stays empty instead of starting a count at 1.
    EXPECT_EQ(U::incrementarSequencial(QString()), QString());
    EXPECT_EQ(U::incrementarSequencial(QStringLiteral("41")), QStringLiteral("42"));
    // A missing integer reads as -1, which keeps it apart from a real 0.
    EXPECT_EQ(U::getIntegerValue(U::jsonify(QStringLiteral("{}")), QStringLiteral("codigo")), -1);
    EXPECT_EQ(U::getIntegerValue(U::jsonify(QStringLiteral("{\"codigo\":5}")), QStringLiteral("codigo")), 5);
    // A dotted name steps into nested objects: tef first, then retorno inside it.
    EXPECT_EQ(U::getStringValue(U::jsonify(QStringLiteral("{\"tef\":{\"retorno\":\"0\"}}")), QStringLiteral("tef.retorno")),
              QStringLiteral("0"));
    // Text that is not JSON gives an object without values instead of an exception, so the lookup
    // returns an empty string.
    EXPECT_EQ(U::getStringValue(U::jsonify(QStringLiteral("não é json")), QStringLiteral("tef.retorno")), QString());
    // The input is a backslash and the letter n. The letter turns into a line break and the
    // backslash remains, which is why a receipt line can end in a backslash.
    EXPECT_EQ(U::FormataComprovante(QStringLiteral("\\n")), QStringLiteral("\\\n"));
    // The t after a backslash becomes a tab in the same way, while the unknown pair with q passes
    // through unchanged.
    EXPECT_EQ(U::FormataComprovante(QStringLiteral("A\\tB\\q")), QStringLiteral("A\\\tB\\q"));
    EXPECT_EQ(U::FloatToJsonString(Decimal::parse(u"12.5")), QStringLiteral("12.50"));
    struct Formato {
        QString (*f)(const QString&);
        const char* entrada;
        const char* saida;
    };
    // The last entry has too few digits for the mask: formatting stops where they run out, so
    // 12345 gives 123.45 with no trailing separator.
    for (const Formato& c : {Formato{U::FormatCPF, "12345678909", "123.456.789-09"},
                             Formato{U::FormatCNPJ, "11222333000181", "11.222.333/0001-81"},
                             Formato{U::FormatRG, "123456789", "12.345.678-9"},
                             Formato{U::FormatPhone, "11987654321", "(11) 98765-4321"},
                             Formato{U::FormatCPF, "12345", "123.45"}}) {
        EXPECT_EQ(c.f(QString::fromLatin1(c.entrada)), QString::fromLatin1(c.saida)) << c.entrada;
    }
    QStringList partes;
    // The semicolon between quotes does not separate, and the quotes themselves are dropped,
    // leaving three parts.
    U::Split(QLatin1Char(';'), QStringLiteral("a;\"b;c\";d"), partes);
    EXPECT_EQ(partes, (QStringList{QStringLiteral("a"), QStringLiteral("b;c"), QStringLiteral("d")}));
    EXPECT_EQ(U::OperacaoAdminToElgin(TZUDaTEFOperacao::tefopCancelamento), QStringLiteral("1"));
    // An operation without a code of its own falls back to 0, the code the general administrative
    // operation uses.
    EXPECT_EQ(U::OperacaoAdminToElgin(TZUDaTEFOperacao::tefopFechamento), QStringLiteral("0"));

    TZUDaTEFRespElgin r;
    r.setResposta(QStringLiteral(R"({"tef":{"retorno":"1","valorTotal":"5678","numeroParcelas":"x",)"
                                 R"("formaPagamento":"Parcelado","tipoFinanciamento":"Estabelecimento"}})"));
    // Storing the answer does not fill the properties; this call reads them from the stored JSON.
    r.ConteudoToProperty();
    EXPECT_EQ(r.ValorTotal, Decimal::parse(u"56.78"));
    // The instalment count "x" is not a number, and the result is 1 rather than an error or 0.
    EXPECT_EQ(r.QtdParcelas, 1);
    EXPECT_EQ(r.ParceladoPor, TZUDaTEFRespParceladoPor::parcLoja);
    EXPECT_TRUE(r.Sucesso);
    // retorno 1 means success without a pending confirmation, so Sucesso and Confirmar differ
    // here.
    EXPECT_FALSE(r.Confirmar);
}
