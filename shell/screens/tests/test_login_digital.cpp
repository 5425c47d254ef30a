// The reader library wrapper over the fake library, and the identification loop's steps.
#include "shell/CIDBio.h"
#include "shell/LeitorDigital.h"
#include "shell/screens/tests/test_login_fixture.h"

#include <stdexcept>

using namespace kiv::shell;
using namespace kiv::shell::screens::testing;

namespace {

// Checks fingerprint reading in three layers: the capture and compare functions over a scripted
// fake library, the identification loop with its steps replaced by lambdas, and the query that
// supplies the candidates. The first layer is judged by the fake's counters, which must show each
// opening of the reader matched by a closing. The loop needs neither reader nor database, so its
// tries and messages can be checked exactly. Only the last test opens a database, through the
// login fixture.
TEST(LeitorDigital, CaptureAndCompareOpenAndCloseTheReaderEachTime)
{
    reiniciaLeitor("T:ANA#1;E:-2;T:ANA#2");
    CIDBio leitor(bibliotecaFalsa());
    QStringList avisos;
    const AvisoLeitor aviso = [&](const QString& caption, const QString& texto) { avisos << caption + u'|' + texto; };

    EXPECT_EQ(captura_digital(leitor, aviso), QStringLiteral("ANA#1"));
    // The scripted time-out returns an empty template and raises one warning; the capture after it
    // works again, so an error does not leave the reader unusable.
    EXPECT_EQ(captura_digital(leitor, aviso), QString());
    EXPECT_EQ(avisos, QStringList {QStringLiteral("Atenção|Erro no leitor: tempo esgotado")});
    EXPECT_EQ(captura_digital(leitor, aviso), QStringLiteral("ANA#2"));

    // Two templates of one finger match; another finger or an empty template does not.
    EXPECT_TRUE(compara_digital(leitor, aviso, QStringLiteral("ANA#1"), QStringLiteral("ANA#2")));
    EXPECT_FALSE(compara_digital(leitor, aviso, QStringLiteral("ANA#1"), QStringLiteral("BIA#1")));
    EXPECT_FALSE(compara_digital(leitor, aviso, QStringLiteral("ANA#1"), QString()));
    // Still only the time-out's warning: fingers that do not match are a plain false, not a reader
    // error.
    EXPECT_EQ(avisos.size(), 1);

    const EstadoLeitor e = estadoLeitor();
    // Three captures and three comparisons, each with its own opening, give six. The failed
    // capture and the empty template count as well.
    EXPECT_EQ(e.inits, 6);
    EXPECT_EQ(e.terminates, 6);
    EXPECT_EQ(e.vivos, 0);   // templates, images and messages all freed

    // A code the library has no text for gives an empty message.
    QString texto = QStringLiteral("x");
    EXPECT_LT(leitor.GetErrorMessage(-77, texto), 0);
    EXPECT_TRUE(texto.isEmpty());
}

TEST(LeitorDigital, ReaderThatCannotOpenIsClosedAnyway)
{
    reiniciaLeitor("T:ANA#1", "-1");
    CIDBio leitor(bibliotecaFalsa());
    QStringList avisos;
    const AvisoLeitor aviso = [&](const QString&, const QString& texto) { avisos << texto; };
    EXPECT_EQ(captura_digital(leitor, aviso), QString());
    // The templates are identical and would match, so the false comes from the reader that did not
    // open.
    EXPECT_FALSE(compara_digital(leitor, aviso, QStringLiteral("ANA#1"), QStringLiteral("ANA#1")));
    EXPECT_EQ(avisos, QStringList(2, QStringLiteral("Erro no leitor: leitor não conectado")));
    const EstadoLeitor e = estadoLeitor();
    // One opening per call, and each is followed by a closing although the opening failed.
    EXPECT_EQ(e.inits, 2);
    EXPECT_EQ(e.terminates, 2);
}

TEST(LeitorDigital, IdentificationLoopSteps)
{
    struct Caso {
        const char* nome;
        QStringList capturas;
        std::optional<int> esperado;
        QStringList mensagens;
        bool senha;
    };
    const QString aguarde = QStringLiteral("Aguarde, validando digital");
    const QString leitura = QStringLiteral("Erro na leitura, tente novamente");
    const QString naoLocalizada = QStringLiteral("Digital não localizada, tente novamente");
    const QString excedeu = QStringLiteral("Excedeu o limite de tentativas, faça login manualmente");
    // Two candidates carry ANA's finger, ids 1 and 7, and the earlier one in the list wins. In the
    // last row each of the three tries announces itself and then its reason, and the limit adds a
    // seventh message and the change to the password.
    const Caso casos[] = {
        {"first try", {QStringLiteral("CHEFE#5")}, 4, {aguarde}, false},
        {"second finger is the first match", {QStringLiteral("ANA#5")}, 1, {aguarde}, false},
        {"bad read, then a match", {QString(), QStringLiteral("ANA#5")}, 1, {aguarde, leitura, aguarde}, false},
        {"three misses", {QString(), QStringLiteral("XX#1"), QStringLiteral("YY#1")}, std::nullopt,
         {aguarde, leitura, aguarde, naoLocalizada, aguarde, naoLocalizada, excedeu}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        int i = 0;
        QStringList mensagens;
        bool senha = false;
        IdentificacaoDigital passos;
        // Hands out the row's captures in order, then empty reads, so a loop that tried too often
        // would show extra messages instead of reading past the list.
        passos.captura = [&] { return i < c.capturas.size() ? c.capturas[i++] : QString(); };
        // Mimics the fake library by comparing only what precedes the "#": ANA#5 matches ANA#1.
        passos.compara = [](const QString& a, const QString& b) { return a.section(u'#', 0, 0) == b.section(u'#', 0, 0); };
        passos.candidatos = [] {
            return QList<DigitalUsuario> {{4, QStringLiteral("CHEFE#1")}, {1, QStringLiteral("ANA#1")}, {7, QStringLiteral("ANA#9")}};
        };
        passos.mensagem = [&](const QString& t, bool) { mensagens << t; };
        passos.mudaParaSenha = [&] { senha = true; };
        EXPECT_EQ(identificaDigital(passos), c.esperado);
        EXPECT_EQ(mensagens, c.mensagens);
        EXPECT_EQ(senha, c.senha);
    }

    QStringList mensagens;
    // compara is left unset because the candidates fail to load before anything can be compared.
    IdentificacaoDigital falha;
    falha.captura = [] { return QStringLiteral("ANA#1"); };
    falha.candidatos = []() -> QList<DigitalUsuario> { throw std::runtime_error("banco fora do ar"); };
    falha.mensagem = [&](const QString& t, bool) { mensagens << t; };
    falha.mudaParaSenha = [] { FAIL() << "an error is not a failed try"; };
    // The exception is caught inside the loop and reported as a message; the result is no user,
    // without a change to the password.
    EXPECT_EQ(identificaDigital(falha), std::nullopt);
    EXPECT_EQ(mensagens.last(), QStringLiteral("Erro: banco fora do ar"));
}

class DigitalBancoTest : public BaseLoginTest {};

TEST_F(DigitalBancoTest, OnlyActiveUsersWithATemplateAreCompared)
{
    const QList<DigitalUsuario> lista = usuariosComDigital(dm().UniConnection1);
    QStringList ids;
    for (const DigitalUsuario& u : lista)
        ids << QString::number(u.idusuario) + u':' + u.digital;
    // BIA has a template but is inactive, while CAIO and BETO are active without one, so each
    // condition excludes somebody.
    EXPECT_EQ(ids, (QStringList {QStringLiteral("1:ANA#1"), QStringLiteral("4:CHEFE#1")}));
}

} // namespace
