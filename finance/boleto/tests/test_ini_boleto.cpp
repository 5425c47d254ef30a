/*
 * Runs the INI side of TZUDaBoleto on texts held in memory: LerArqIni fills the bank, beneficiary,
 * web service, query filter and title list, and GravarArqIni and GravarConfiguracao write them
 * back. A component keeps what earlier reads gave it, so several tests read twice on one object to
 * show which fields an absent key leaves alone, and others take a fresh object to start without a
 * bank. Failures are compared by message text through mensagemDe. The last test leaves the INI
 * aside and checks the title setters that normalise or refuse a value.
 */
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"

#include "platform/ini/IniFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv::finance::boleto;

namespace {

// Goes through UTF-8 because some texts carry accents, such as "Após o vencimento".
QString ini(const char* texto) { return QString::fromUtf8(texto); }

// Runs the callable and returns the text of what it threw. The component's own exception gives its
// QString directly; other standard exceptions have the bytes of what() read as UTF-8.
template <typename F>
QString mensagemDe(F&& f)
{
    try {
        f();
    } catch (const EZUDaBoleto& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    // Nothing was thrown. An empty result fails a comparison with an expected message, so a
    // missing exception can't pass unnoticed.
    return {};
}

// Index 10 selects cobBanrisul, as the read back in GravarELerDeVolta confirms. Tests that need a
// bank but don't study it start from this text.
const char* kBanrisul = "[Banco]\nIndiceZUDa=10\n";

} // namespace

TEST(BoletoIni, ListaDeTitulos)
{
    struct Caso { const char* secoes; int titulos; };
    // Numbered sections are read until the first one that yields no title. With Titulo1 and
    // Titulo3 the gap at 2 ends the list at one title, and a Titulo2 without NumeroDocumento ends
    // it just the same, so Titulo3 is never reached.
    const Caso casos[] = {
        {"[Titulo]\nNumeroDocumento=A\n", 1},
        {"[Titulo1]\nNumeroDocumento=A\n[Titulo2]\nNumeroDocumento=B\n", 2},
        {"[Titulo1]\nNumeroDocumento=A\n[Titulo3]\nNumeroDocumento=C\n", 1},
        {"[Titulo1]\nNumeroDocumento=A\n[Titulo2]\nSacado.NomeSacado=X\n[Titulo3]\nNumeroDocumento=C\n", 1},
    };
    for (const auto& c : casos) {
        TZUDaBoleto b;
        EXPECT_TRUE(b.LerArqIni(ini(kBanrisul) + ini(c.secoes))) << c.secoes;
        EXPECT_EQ(b.ListadeBoletos().Count(), c.titulos) << c.secoes;
    }
}

TEST(BoletoIni, TituloCampos)
{
    TZUDaBoleto b;
    b.LerArqIni(ini("[Banco]\nIndiceZUDa=10\n"
                    "[Titulo1]\nNumeroDocumento=123\nVencimento=10/03/2025\nValorDocumento=1234,565\n"
                    "NossoNumero=45-67\nCarteira=1\nSacado.CNPJCPF=123.456.789-09\nSacado.CEP=95.010-000\n"
                    "Mensagem=linha um|linha dois\nCodigoMora=0\nValorMoraJuros=1,5\nDiasDeProtesto=5\n"
                    "[NFe1-1]\nNumNFe=10\nChaveNFe=K1\nValorNFe=50,25\nEmissaoNFe=01/03/2025\n"
                    "[NFe1-2]\nNumNFe=11\nChaveNFe=K2\n"
                    "[NFe1-3]\nNumNFe=12\n"));
    ASSERT_EQ(b.ListadeBoletos().Count(), 1);
    TZUDaTitulo& t = b.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.NumeroDocumento, QStringLiteral("123"));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 3, 10));
    // The tie in 1234,565 isn't rounded up: the stored value is 1234.56, not 1234.57.
    EXPECT_EQ(t.ValorDocumento().toString(), QStringLiteral("1234.56"));
    // The hyphen is dropped and the digits are padded with zeros to this bank's eight places, so
    // 45-67 becomes 00004567.
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00004567"));
    EXPECT_EQ(t.Sacado.CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(t.Sacado.CEP, QStringLiteral("95010000"));
    EXPECT_EQ(t.Mensagem, (QStringList{QStringLiteral("linha um"), QStringLiteral("linha dois")}));
    EXPECT_EQ(t.CodigoMora, QStringLiteral("1")) << "interest given with code 0 becomes 1";
    // Five calendar days after 10 March. The 15th is a Saturday, so weekends aren't skipped.
    EXPECT_EQ(t.DataProtesto(), QDate(2025, 3, 15));
    // The text has no key for these three, so they show the defaults. cnNaoProtestar stays even
    // though DiasDeProtesto is 5.
    EXPECT_EQ(t.Aceite, TZUDaAceiteTitulo::atNao);
    EXPECT_EQ(t.CodigoNegativacao, TZUDaCodigoNegativacao::cnNaoProtestar);
    EXPECT_EQ(t.TipoPagamento, TTipo_Pagamento::tpNao_Aceita_Valor_Divergente);
    // Sections are named by title and then by note. NFe1-3 has a number but no ChaveNFe, and it
    // isn't counted.
    ASSERT_EQ(t.ListaDadosNFe.Count(), 2);
    EXPECT_EQ(t.ListaDadosNFe.Objects(0).ValorNFe.toString(), QStringLiteral("50.25"));
    EXPECT_EQ(t.ListaDadosNFe.Objects(0).EmissaoNFe, QDate(2025, 3, 1));
    EXPECT_EQ(t.ListaDadosNFe.Objects(1).ChaveNFe, QStringLiteral("K2"));

    // With both an unnumbered NFe1 and a numbered NFe1-1 present, the title gets one note, not
    // two.
    TZUDaBoleto uma;
    uma.LerArqIni(ini("[Banco]\nIndiceZUDa=10\n[Titulo1]\nNumeroDocumento=1\n[NFe1]\nNumNFe=9\n[NFe1-1]\nChaveNFe=X\n"));
    EXPECT_EQ(uma.ListadeBoletos().Objects(0).ListaDadosNFe.Count(), 1);
}

TEST(BoletoIni, Banco)
{
    {
        TZUDaBoleto b;
        // The section name matches in capitals too. With index 0 the bank is found by its number,
        // 748.
        b.LerArqIni(ini("[BANCO]\nIndiceZUDa=0\nNumero=748\nOrientacoesBanco=Pague em dia|Após o vencimento\n"));
        EXPECT_EQ(b.Banco().TipoCobranca(), TZUDaTipoCobranca::cobSicred);
        EXPECT_EQ(b.Banco().OrientacoesBanco(),
                  (QStringList{QStringLiteral("Pague em dia"), QStringLiteral("Após o vencimento")}));
        EXPECT_EQ(b.LayoutRemessa, TZUDaLayoutRemessa::c400) << "no CNAB key keeps the layout";
        b.LerArqIni(ini("[Banco]\nCNAB=0\n"));
        EXPECT_EQ(b.LayoutRemessa, TZUDaLayoutRemessa::c240);
        EXPECT_EQ(b.Banco().TipoCobranca(), TZUDaTipoCobranca::cobSicred) << "no bank key keeps the bank";
    }
    TZUDaBoleto semBanco;
    // A layout key alone doesn't choose a bank, and this component never had one, so the read is
    // refused. The same text was accepted in form by b above, which already had its bank.
    EXPECT_EQ(mensagemDe([&] { semBanco.LerArqIni(ini("[Banco]\nCNAB=1\n")); }),
              QStringLiteral("Banco não definido ou não implementado no ZUDaBoleto!"));
    TZUDaBoleto soTitulo;
    EXPECT_EQ(mensagemDe([&] { soTitulo.LerArqIni(ini("[Titulo]\nNumeroDocumento=1\n")); }),
              QStringLiteral("Banco não definido ou não implementado no ZUDaBoleto!"));
}

TEST(BoletoIni, EntradaEConsulta)
{
    TZUDaBoleto b;
    // The doubled backslash puts the characters \x41 in the text itself, so it is the reader, not
    // the compiler, that turns them into "A".
    b.LerArqIni(ini("[Cedente]\nNome=Loj\\x41\n"));
    EXPECT_EQ(b.Cedente().Nome, QStringLiteral("LojA"));

    EXPECT_EQ(mensagemDe([&] { b.LerArqIni(QStringLiteral("{json}")); }), QStringLiteral("String INI informada não é válida."));
    EXPECT_EQ(mensagemDe([&] { b.LerArqIni(QStringLiteral("/nao/existe.ini")); }),
              QStringLiteral("Arquivo: /nao/existe.ini não encontrado."));
    EXPECT_FALSE(b.LerArqIni(ini("[ARQUIVOS]\nLogNivel=2\n"))) << "log settings alone read nothing";

    TZUDaBoleto c;
    c.LerArqIni(ini(kBanrisul));
    c.Configuracoes().WebService.Filtro.cnpjCpfPagador = QStringLiteral("antigo");
    // The query names a payer but no date range, so it raises. Afterwards the payer is empty:
    // neither the old "antigo" nor the new "x" is left behind.
    EXPECT_EQ(mensagemDe([&] { c.LerArqIni(ini("[ConsultaAPI]\nIndicadorSituacaoBoleto=1\ncnpjCpfPagador=x\n")); }),
              QStringLiteral("Nenhuma Data Definida para Consulta!"));
    EXPECT_TRUE(c.Configuracoes().WebService.Filtro.cnpjCpfPagador.isEmpty()) << "the filter is cleared first";
    c.LerArqIni(ini("[ConsultaAPI]\nIndicadorSituacaoBoleto=1\nDataInicioVencimento=01/02/2025\nDataFinalVencimento=28/02/2025\nDataInicioRegistro=05/02/2025\n"));
    const auto& f = c.Configuracoes().WebService.Filtro;
    EXPECT_EQ(f.dataVencimento.DataFinal, QDate(2025, 2, 28));
    EXPECT_EQ(f.dataRegistro.DataFinal, QDate(2025, 2, 5)) << "the end defaults to the start";
    EXPECT_FALSE(f.dataMovimento.DataInicio.isValid());
}

TEST(BoletoIni, GravarELerDeVolta)
{
    TZUDaBoleto b;
    b.LerArqIni(ini("[Banco]\nIndiceZUDa=10\nCNAB=0\n[Conta]\nAgencia=100\nConta=8765432\n"
                    "[Cedente]\nNome=Loja\nTipoDocumento=1\nRespEmis=1\n"
                    "[WebService]\nClientID=id\nClientSecret=segredo\nKeyUser=chave\nSenha=senhacert\nSSLType=5\n"));
    // The INI value 1 is held as 2. Saving has to undo that shift, or the value would grow by one
    // with each save and read.
    EXPECT_EQ(b.Cedente().TipoDocumento, 2);
    EXPECT_EQ(b.Cedente().CedenteWS.ClientSecret, QStringLiteral("segredo"));
    b.LerArqIni(ini("[WebService]\nSSLType=2\n"));
    EXPECT_EQ(b.Configuracoes().WebService.SSLType, kiv::fiscal::TSSLType::LT_TLSv1_2) << "SSL 3 is never chosen";

    TZUDaTitulo& t = b.CriarTituloNaLista();
    t.NumeroDocumento = QStringLiteral("77");
    t.DescricaoMotivoRejeicaoComando = {QStringLiteral("Motivo A"), QStringLiteral("Motivo B")};
    t.OcorrenciaOriginal.Tipo = TZUDaTipoOcorrencia::toRetornoLiquidado;

    QTemporaryDir dir;
    const QString texto = b.GravarArqIni(dir.path(), QString(), false);
    EXPECT_TRUE(texto.contains(QLatin1String("\r\n")));
    // Looks for the secret values as well as their key names, so a secret written under some other
    // key would be caught too.
    for (const char* ausente : {"segredo", "chave", "senhacert", "ClientSecret", "KeyUser", "Senha="})
        EXPECT_FALSE(texto.contains(QString::fromLatin1(ausente))) << ausente;
    const auto escrito = kiv::platform::IniFile::fromText(texto);
    EXPECT_EQ(escrito.readString(u"Titulo1", u"MotivoRejeicao2"), QStringLiteral("Motivo B"));
    EXPECT_EQ(escrito.readString(u"Titulo1", u"CodTipoOcorrencia"), QStringLiteral("toRetornoLiquidado"));
    // The title has no due date, and an unset date is written as day zero of the Delphi calendar
    // instead of an empty value.
    EXPECT_EQ(escrito.readString(u"Titulo1", u"Vencimento"), QStringLiteral("30/12/1899"));
    EXPECT_FALSE(b.GravarArqIni(dir.path(), QString(), true).contains(QLatin1String("[Titulo")));

    // The file name starts with its own slash because the read below joins directory and name
    // without adding one.
    ASSERT_TRUE(b.GravarConfiguracao(dir.path(), QStringLiteral("/conf.ini")));
    TZUDaBoleto lido;
    lido.LerConfiguracao(dir.path() + QStringLiteral("/conf.ini"));
    EXPECT_EQ(lido.Banco().TipoCobranca(), TZUDaTipoCobranca::cobBanrisul);
    EXPECT_EQ(lido.LayoutRemessa, TZUDaLayoutRemessa::c240);
    EXPECT_EQ(lido.Cedente().TipoDocumento, 2) << "the document kind survives a save and a read";
    EXPECT_EQ(lido.Cedente().ResponEmissao, TZUDaResponEmissao::tbBancoEmite);
    // Compared with the account b holds, not with the text first read, so whatever form the setter
    // gave it has to survive the trip.
    EXPECT_EQ(lido.Cedente().Conta(), b.Cedente().Conta());
    EXPECT_EQ(lido.Cedente().Nome, QStringLiteral("Loja"));
    EXPECT_TRUE(lido.Cedente().CedenteWS.ClientSecret.isEmpty());
}

TEST(TZUDaTitulo, SettersQueChecam)
{
    TZUDaBoleto b;
    b.LerArqIni(ini(kBanrisul));
    TZUDaTitulo& t = b.CriarTituloNaLista();
    t.setNossoNumero(QStringLiteral("45-67"));
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00004567"));
    // Nine digits against a limit of eight. The setter raises before it stores anything, so the
    // earlier number is still there.
    EXPECT_EQ(mensagemDe([&] { t.setNossoNumero(QStringLiteral("123456789")); }),
              QStringLiteral("Tamanho Máximo do Nosso Número é: 8"));
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00004567"));

    struct Caso { const char* entrada; const char* guardado; };
    // A numeric wallet is cut to its first digit, so "12" gives "1", while letters stay whole and
    // outer blanks are trimmed.
    const Caso carteiras[] = {{"12", "1"}, {"AB", "AB"}, {"0", "0"}, {" 3 ", "3"}};
    for (const auto& c : carteiras) {
        t.setCarteira(QString::fromLatin1(c.entrada));
        EXPECT_EQ(t.Carteira, QString::fromLatin1(c.guardado)) << c.entrada;
    }

    t.setCodigoMora(QStringLiteral("2"));
    EXPECT_EQ(mensagemDe([&] { t.setCodigoMora(QStringLiteral("7")); }),
              QStringLiteral("Código de Mora/Juros informado não é permitido para este banco!"));
    EXPECT_FALSE(mensagemDe([&] { t.setCodigoMora(QString()); }).isEmpty()) << "clearing a set code raises";
    EXPECT_EQ(t.CodigoMora, QStringLiteral("2"));

    // A title number that is all zeros counts as not given, so GetNossoNumero answers with the one
    // from the web reply, unpadded.
    TZUDaTitulo& zero = b.CriarTituloNaLista();
    zero.setNossoNumero(QStringLiteral("0"));
    zero.RetornoWeb.DadosRet.TituloRet.NossoNumero = QStringLiteral("4567");
    EXPECT_EQ(zero.GetNossoNumero(), QStringLiteral("4567"));
}
