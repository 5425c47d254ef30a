/*
 * Checks the functions that turn boleto texts into enum members and back, and the one that decodes
 * an ITF-25 bar pattern into digits. The parsers report success through a bool passed first and
 * still return a fallback member for unknown text, so each parse is paired with a check of that
 * flag. The pattern decoder has no flag: it raises EZUDaBoleto and names the block it could not
 * read.
 */
#include "finance/boleto/BoletoConversoes.h"
#include "finance/boleto/EZUDaBoleto.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;

TEST(BoletoConversoes, TextoParaMembro)
{
    // One flag serves all the calls and its expected value changes between them, so a parser that
    // left it untouched would fail here.
    bool ok = false;
    EXPECT_EQ(StrToTipoOperacao(ok, QStringLiteral("pix_criar")), TOperacao::tpPIXCriar);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTipoOperacao(ok, QStringLiteral("INCLUIR")), TOperacao::tpInclui);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToCodigoNegativacao(ok, QStringLiteral("DEVOLVER")), TZUDaCodigoNegativacao::cnNaoProtestar);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTipoMora(ok, QStringLiteral("Taxa_Diaria")), TZUDaCodigoJuros::cjTaxaDiaria);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTipoMora(ok, QString()), TZUDaCodigoJuros::cjValorDia);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToTipoPagamento(ok, QStringLiteral("SOMENTE_VALOR_MINIMO")),
              TTipo_Pagamento::tpSomente_Valor_Minimo);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToSimNao(ok, QStringLiteral("n")), TZUDaAceiteTitulo::atNao);
    EXPECT_TRUE(ok);
    // An unknown answer comes back as atSim, so a caller that ignores the flag would read it as
    // yes.
    EXPECT_EQ(StrToSimNao(ok, QStringLiteral("X")), TZUDaAceiteTitulo::atSim);
    EXPECT_FALSE(ok);
}

TEST(BoletoConversoes, MembroParaTexto)
{
    EXPECT_EQ(TipoOperacaoToStr(TOperacao::tpTicket), QStringLiteral("GERA_TICKET"));
    EXPECT_EQ(TipoOperacaoToStr(TOperacao::tpCancelar), QStringLiteral("CANCELAR_BOLETO"));
    EXPECT_EQ(TipoMoraToStr(TZUDaCodigoJuros::cjIsento), QStringLiteral("ISENTO"));
    EXPECT_EQ(TipoPagamentoToStr(TTipo_Pagamento::tpNao_Aceita_Valor_Divergente),
              QStringLiteral("NAO_ACEITA_VALOR_DIVERGENTE"));
    EXPECT_EQ(SimNaoToStr(TZUDaAceiteTitulo::atSim), QStringLiteral("S"));
    EXPECT_EQ(MetodoHTTPToStr(TMetodoHTTP::htPATCH), QStringLiteral("PATCH"));
    EXPECT_EQ(TipoAmbienteToStr(TTipoAmbienteWS::tawsSandBox), QStringLiteral("SandBox"));
    EXPECT_EQ(TipoAmbienteToStr(TTipoAmbienteWS::tawsHomologacao), QStringLiteral("Homologação"));
}

TEST(BoletoConversoes, PadraoITF25)
{
    struct Caso { const char* padrao; const char* digitos; };
    // Letter case carries data: n is a narrow bar and space, w a wide bar, N a wide space, W both
    // wide. In NnwwN the bars read nnwwn, which is 0, and the spaces wnnnw, which is 1, giving
    // "01".
    const Caso casos[] = {
        {"<nnWWnNnwwN>", "0001"},
        {"wnNNwnWnWn", "1099"},
        {"nnWWnabc", "00"},  // a tail shorter than a block is ignored
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConverterPadraoITF25ParaCodigoBarras(QString::fromLatin1(c.padrao)),
                  QString::fromLatin1(c.digitos))
            << c.padrao;

    try {
        (void)ConverterPadraoITF25ParaCodigoBarras(QStringLiteral("nnWWnNNNNN"));
        FAIL() << "a block of no digit pair must raise";
    } catch (const EZUDaBoleto& e) {
        // The position counts blocks of five from one, not characters: nnWWn is 1 and NNNNN is 2.
        EXPECT_EQ(e.message(), QStringLiteral("Bloco inválido encontrado: \"NNNNN\" na posição 2"));
    }
}
