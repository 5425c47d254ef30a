/*
 * Exercises the TZUDaBoleto component and the objects hanging from it: beneficiary, bank and its
 * layout, titles, web service settings and return data. Most tests write settings on one component
 * and then ask the layout from Banco().BancoClass() for a field, so they also show that the layout
 * reads the component's current state. Refusals are compared as text through mensagemDe. The bank
 * table test needs KIV_SOURCE_DIR to point at the source tree, and the remittance name test works
 * in a temporary directory.
 */
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "fiscal/base/EZUDaException.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace kiv::finance::boleto;

namespace {

// Runs f and turns a refusal into its message; an empty result means f finished without throwing.
// Errors from the fiscal validators get the prefix "validador: ", so an expected boleto message
// cannot be confused with one of theirs. Other exception types pass through and fail the test.
QString mensagemDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaBoleto& e) {
        return e.message();
    } catch (const kiv::fiscal::EZUDaException& e) {
        return QStringLiteral("validador: ") + e.message();
    }
    return {};
}

} // namespace

TEST(TZUDaCedente, CNPJCPFValidadoEPontuado)
{
    struct Caso { const char* nome; TZUDaPessoaCedente tipo; const char* entrada; const char* esperado; };
    // The kind of document is taken from the number itself: a CPF keeps its CPF punctuation even
    // when the beneficiary is marked pJuridica. Letters of an alphanumeric CNPJ come back in upper
    // case.
    const Caso casos[] = {
        {"CPF pontuado com pessoa juridica vale como CPF", TZUDaPessoa::pJuridica, "111.444.777-35", "111.444.777-35"},
        {"CPF sem pontos de pessoa fisica", TZUDaPessoa::pFisica, "11144477735", "111.444.777-35"},
        {"CNPJ", TZUDaPessoa::pJuridica, "11222333000181", "11.222.333/0001-81"},
        {"CNPJ alfanumerico em minusculas", TZUDaPessoa::pJuridica, "12.abc.345/01de-35", "12.ABC.345/01DE-35"},
        {"so pontuacao limpa", TZUDaPessoa::pJuridica, "./-", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TZUDaBoleto b;
        // Starts from a valid number so that the "./-" case proves the field is emptied, not
        // merely that it was never filled.
        b.Cedente().setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
        b.Cedente().TipoInscricao = c.tipo;
        b.Cedente().setCNPJCPF(QString::fromUtf8(c.entrada));
        EXPECT_EQ(b.Cedente().CNPJCPF(), QString::fromUtf8(c.esperado));
    }
    TZUDaBoleto b;
    b.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
    // The last check digit should be 1, so 82 is refused. The assignment must leave the earlier
    // number in place, which the next check confirms.
    EXPECT_FALSE(mensagemDe([&] { b.Cedente().setCNPJCPF(QStringLiteral("11222333000182")); }).isEmpty());
    EXPECT_EQ(b.Cedente().CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
}

TEST(TZUDaCedente, AgenciaEContaNoTamanhoDoBanco)
{
    struct Caso { const char* entrada; const char* agencia; const char* conta; };
    // With no bank selected the widths are 4 for the agency and 10 for the account. Spaces are
    // trimmed and digits are zero-padded, but a plain "0" and text with letters stay as they are.
    // Too long an agency keeps its first four digits: 123456 becomes 1234.
    const Caso casos[] = {
        {"12", "0012", "0000000012"}, {" 12 ", "0012", "0000000012"}, {"0", "0", "0"},
        {"AB12", "AB12", "AB12"}, {"123456", "1234", "0000123456"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        TZUDaBoleto b;
        b.Cedente().setAgencia(QString::fromLatin1(c.entrada));
        b.Cedente().setConta(QString::fromLatin1(c.entrada));
        EXPECT_EQ(b.Cedente().Agencia(), QString::fromLatin1(c.agencia));
        EXPECT_EQ(b.Cedente().Conta(), QString::fromLatin1(c.conta));
    }
}

TEST(TConfiguracoes, CertificadoFiltroEEnvio)
{
    TZUDaBoleto b;
    TZUDaWebService& ws = b.Configuracoes().WebService;
    EXPECT_EQ(ws.SSLHttpLib(), kiv::fiscal::TSSLHttpLib::httpOpenSSL);
    EXPECT_EQ(ws.VersaoDF, QStringLiteral("1.2"));
    ws.setArquivoCRT(QStringLiteral("cert.crt"));
    ws.setArquivoKEY(QStringLiteral("cert.key"));
    // Certificate content and certificate file exclude each other, so setting the content clears
    // the CRT path. The key is a separate pair: its path survives here and is cleared by
    // setChavePrivada.
    ws.setCertificado("-----BEGIN CERTIFICATE-----");
    EXPECT_TRUE(ws.ArquivoCRT().isEmpty());
    EXPECT_EQ(ws.ArquivoKEY(), QStringLiteral("cert.key"));
    ws.setChavePrivada("chave");
    EXPECT_TRUE(ws.ArquivoKEY().isEmpty());

    ws.Filtro.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbAberto;
    ws.Filtro.carteira = 17;
    ws.Filtro.Identificador = QStringLiteral("x");
    ws.Filtro.dataVencimento.DataInicio = QDate(2024, 1, 1);
    // Clear must reach the nested date range as well as the plain fields, or an old start date
    // would narrow the next query.
    ws.Filtro.Clear();
    EXPECT_EQ(ws.Filtro.indicadorSituacao, TZUDaIndicadorSituacaoBoleto::isbNenhum);
    EXPECT_EQ(ws.Filtro.carteira, 0);
    EXPECT_TRUE(ws.Filtro.Identificador.isEmpty());
    EXPECT_TRUE(ws.Filtro.dataVencimento.DataInicio.isNull());

    EXPECT_EQ(mensagemDe([&] { ws.Enviar(); }), QStringLiteral("Método Enviar não implementado no ZUDaBoleto!"));
    // Depends on the Clear above, which left the situation at isbNenhum, the state this check
    // refuses.
    EXPECT_EQ(mensagemDe([&] { b.Banco().BancoClass().NaoPermiteFiltroWSNenhum(); }),
              QStringLiteral("IndicadorSituacao não informado"));
}

TEST(TZUDaBanco, SelecaoENeutro)
{
    TZUDaBoleto b;
    EXPECT_EQ(b.Banco().TipoCobranca(), TZUDaTipoCobranca::cobNenhum);
    EXPECT_EQ(b.Banco().Nome(), QStringLiteral("Não definido"));
    // Compares addresses: the layout must point back to the very bank that owns it, since it reads
    // the component's settings through that link.
    EXPECT_EQ(b.Banco().BancoClass().ZUDaBanco(), &b.Banco());
    b.Banco().setLocalPagamento(QStringLiteral("Em qualquer banco   "));
    EXPECT_EQ(b.Banco().LocalPagamento(), QStringLiteral("Em qualquer banco"));

    // A type no layout answers to refuses and keeps what was selected.
    int avisos = 0;
    b.OnQuandoAlterarBanco = [&avisos](TZUDaBanco&) { ++avisos; };
    // 250 is cast in to get a type with no layout behind it. The refusal has to come before
    // anything is replaced, so the type is still cobNenhum afterwards.
    EXPECT_EQ(mensagemDe([&] { b.Banco().setTipoCobranca(static_cast<TZUDaTipoCobranca>(250)); }),
              QStringLiteral("Banco não definido ou não implementado no ZUDaBoleto!"));
    EXPECT_EQ(b.Banco().TipoCobranca(), TZUDaTipoCobranca::cobNenhum);
    b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobNenhum);
    // Neither the refused change nor selecting the type already in force counts as a change, so
    // the callback has not run.
    EXPECT_EQ(avisos, 0);

    // Same barcode as the BB figure in the barcode tests. The result is the typeable line without
    // dots and spaces: 47 digits, because each of the three free-field groups gains its own check
    // digit and the general digit moves behind them.
    EXPECT_EQ(b.Banco().ConverterCodigoBarrasITF25ParaLinhaDigitavel(
                  QStringLiteral("00191100000000987650000005678904000000004242")),
              QStringLiteral("00190000090567890400300000042424110000000098765"));
}

TEST(TZUDaBoleto, TabelaDeBancosPelosCodigosDeCompensacao)
{
    // The clearing codes the structure ships: code -> short name.
    QFile f(QString::fromLocal8Bit(qgetenv("KIV_SOURCE_DIR")) + QStringLiteral("/schema/data/bancos.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QHash<int, QString> compe;
    for (const QByteArray& linha : f.readAll().split('\n')) {
        const QList<QByteArray> c = linha.split('\t');
        bool ok = false;
        const int n = c.value(0).toInt(&ok);
        // Rows whose first column is not a number, such as a heading or the blank last line, are
        // skipped, as are rows too short to hold a name in the third column.
        if (ok && c.size() > 2)
            compe.insert(n, QString::fromUtf8(c.at(2)));
    }
    // Stops here if nothing was read, instead of reporting every bank as missing from the table.
    ASSERT_FALSE(compe.isEmpty());
    // Several entries may share one clearing code. doNumero marks an entry whose type must be the
    // answer when that code is looked up without a wallet.
    for (const BancoSelecionavel& b : BancosSelecionaveis()) {
        SCOPED_TRACE(b.nome);
        EXPECT_TRUE(compe.contains(b.numero)) << b.numero;
        if (b.doNumero)
            EXPECT_EQ(TZUDaBoleto::GetTipoCobranca(b.numero), b.tipo) << "a return file of the bank's own code reads as it";
        // A return file of an offered code reads as a bank the register offers under that code, or as none.
        const TZUDaTipoCobranca lido = TipoCobrancaDoNumero(b.numero);
        // Type and number must match in the same entry; a type offered under a different code does
        // not count.
        const bool oferecido = std::ranges::any_of(BancosSelecionaveis(), [&](const BancoSelecionavel& o) {
            return o.tipo == lido && o.numero == b.numero;
        });
        EXPECT_TRUE(lido == TZUDaTipoCobranca::cobNenhum || oferecido) << b.numero;
    }
    // The ones the old tables disagreed on: each code is the bank the list names, both ways.
    const std::pair<const char*, const char*> casos[] = {{"AILOS", "AILOS"}, {"BOCOM BBM", "BOCOM BBM"}, {"SISPRIME", "SISPRIME"}};
    for (const auto& [nome, naLista] : casos) {
        SCOPED_TRACE(nome);
        const TZUDaTipoCobranca tipo = TipoCobrancaDoNome(QString::fromLatin1(nome));
        // Stays 0 if no entry has the type, so a name that is not recognized shows up in the
        // checks below. If several entries share the type, the last one's number is used.
        int numero = 0;
        for (const BancoSelecionavel& b : BancosSelecionaveis())
            if (b.tipo == tipo)
                numero = b.numero;
        EXPECT_TRUE(compe.value(numero).contains(QLatin1String(naLista))) << numero;
        EXPECT_EQ(TZUDaBoleto::GetTipoCobranca(numero), tipo);
    }
    EXPECT_EQ(TZUDaBoleto::GetTipoCobranca(85), TZUDaTipoCobranca::cobBancoAilos);
    EXPECT_EQ(TZUDaBoleto::GetTipoCobranca(107), TZUDaTipoCobranca::cobBancoBocomBBM);
}

TEST(TZUDaBoleto, TipoCobrancaDoNumeroDoBanco)
{
    struct Caso { int numero; const char* carteira; TZUDaTipoCobranca esperado; };
    using T = TZUDaTipoCobranca;
    // The wallet decides for 637 and 643, where one clearing code covers several layouts: 637 with
    // 109 reads as cobBancoSofisaItau, with 121 as cobBancoSofisa and with 5 as
    // cobBancoSofisaSantander. The other rows pass an empty wallet. Codes 8, 33 and 353 all lead
    // to cobSantander.
    const Caso casos[] = {
        {1, "", T::cobBancoDoBrasil}, {8, "", T::cobSantander}, {33, "", T::cobSantander},
        {353, "", T::cobSantander}, {41, "", T::cobBanrisul}, {748, "", T::cobSicred},
        {756, "", T::cobBancoob}, {85, "", T::cobBancoAilos}, {84, "", T::cobBancoSisprime},
        {107, "", T::cobBancoBocomBBM}, {637, "109", T::cobBancoSofisaItau}, {637, "121", T::cobBancoSofisa},
        {637, "5", T::cobBancoSofisaSantander}, {643, "9", T::cobBancoPineBradesco}, {643, "1", T::cobBancoPine},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(TZUDaBoleto::GetTipoCobranca(c.numero, QString::fromLatin1(c.carteira)), c.esperado);
    }
    EXPECT_EQ(mensagemDe([] { (void)TZUDaBoleto::GetTipoCobranca(2); }),
              QStringLiteral("Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: 2"));
    // 637 cannot be resolved without a wallet, so an empty one is refused instead of falling back
    // to one of its layouts.
    EXPECT_FALSE(mensagemDe([] { (void)TZUDaBoleto::GetTipoCobranca(637, QString()); }).isEmpty());
}

TEST(TZUDaBoleto, VencimentoDoFator)
{
    // The flag picks the cycle that began on 2025-02-22; with false the same factor 1000 is the
    // date in 2000. Factor 0 means no due date and gives a null date.
    EXPECT_EQ(TZUDaBoleto::CalcularVencimentoBoletoFatorParaData(1000, true), QDate(2025, 2, 22));
    EXPECT_EQ(TZUDaBoleto::CalcularVencimentoBoletoFatorParaData(1016, true), QDate(2025, 3, 10));
    EXPECT_EQ(TZUDaBoleto::CalcularVencimentoBoletoFatorParaData(1000, false), QDate(2000, 7, 3));
    EXPECT_EQ(TZUDaBoleto::CalcularVencimentoBoletoFatorParaData(9999, false), QDate(2025, 2, 21));
    EXPECT_TRUE(TZUDaBoleto::CalcularVencimentoBoletoFatorParaData(0, true).isNull());
}

// The list keeps the room of titles it clears for the next ones: each must still start as a title made new, never
// with what the title before it in that room was given.
TEST(TZUDaBoleto, TituloNovoDaListaNadaHerdaDoAnterior)
{
    TZUDaBoleto b;
    b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobSicred);
    // The reference title is built outside the list, with the same owner and after the bank is
    // selected, so both sides of the comparison start under the same settings.
    const TZUDaTitulo novo(&b);
    TListadeBoletos& lista = b.ListadeBoletos();
    // Touches each kind of storage a title has: plain strings, a string list, nested structures,
    // values behind setters and an owned list of NFe entries. A reset that misses one of these is
    // caught by igualAoNovo. A field added to the title needs a line in both lambdas to be
    // covered.
    const auto preenche = [&b] {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.NossoNumero = QStringLiteral("123");
        t.EspecieDoc = QStringLiteral("DS");
        t.LocalPagamento = QStringLiteral("Outro lugar");
        t.MotivoRejeicaoComando << QStringLiteral("01");
        t.OcorrenciaOriginal.Tipo = TZUDaTipoOcorrencia::toRetornoLiquidado;
        t.setVencimento(QDate(2025, 3, 10));
        t.setValorDocumento(kiv::platform::Decimal(150));
        t.CriarNFeNaLista().NumNFe = QStringLiteral("9");
        t.QrCode.emv = QStringLiteral("000201");
        t.RetornoWeb.DadosRet.TituloRet.NossoNumero = QStringLiteral("77");
        t.Liquidacao.Banco = 237;
    };
    const auto igualAoNovo = [&novo, &b](const TZUDaTitulo& t) {
        EXPECT_EQ(t.NossoNumero, novo.NossoNumero);
        EXPECT_EQ(t.EspecieDoc, novo.EspecieDoc);
        EXPECT_EQ(t.LocalPagamento, novo.LocalPagamento);
        EXPECT_TRUE(t.MotivoRejeicaoComando.isEmpty());
        EXPECT_EQ(t.OcorrenciaOriginal.Tipo, novo.OcorrenciaOriginal.Tipo);
        EXPECT_FALSE(t.Vencimento().isValid());
        EXPECT_EQ(t.ValorDocumento(), novo.ValorDocumento());
        EXPECT_EQ(t.ListaDadosNFe.Count(), 0);
        EXPECT_TRUE(t.QrCode.emv.isEmpty());
        EXPECT_TRUE(t.RetornoWeb.DadosRet.TituloRet.NossoNumero.isEmpty());
        EXPECT_EQ(t.Liquidacao.Banco, novo.Liquidacao.Banco);
        EXPECT_EQ(t.ZUDaBoleto(), &b);
    };
    // Three filled titles are cleared, then two new ones are taken and must be blank. The third is
    // filled again, giving blank, blank, filled.
    for (int i = 0; i < 3; ++i)
        preenche();
    lista.Clear();
    EXPECT_EQ(lista.Count(), 0);
    igualAoNovo(b.CriarTituloNaLista());
    igualAoNovo(b.CriarTituloNaLista());
    preenche();
    // Removing the first leaves blank at 0 and filled at 1, which checks that order is kept. If
    // the contents are shifted down, the filled title's old place lies just past the end, exactly
    // where the next title goes, so that one is checked too.
    lista.Delete(0);
    ASSERT_EQ(lista.Count(), 2);
    igualAoNovo(lista.Objects(0));
    EXPECT_EQ(lista.Objects(1).NossoNumero, QStringLiteral("123"));
    igualAoNovo(b.CriarTituloNaLista());
}

TEST(TZUDaBoleto, DadosObrigatoriosNaOrdem)
{
    TZUDaBoleto b;
    TZUDaCedente& c = b.Cedente();
    // Each pair holds the fix for a field and the message expected while it is still missing. The
    // check reports the first gap alone, so the order of the pairs is the order of validation:
    // name, account, account digit, agency, agency digit.
    const std::pair<std::function<void()>, QString> passos[] = {
        {[&] { c.Nome = QStringLiteral("Loja"); }, QStringLiteral("Nome do cedente não informado")},
        {[&] { c.setConta(QStringLiteral("123")); }, QStringLiteral("Conta não informada")},
        {[&] { c.ContaDigito = QStringLiteral("4"); }, QStringLiteral("Dígito da conta não informado")},
        {[&] { c.setAgencia(QStringLiteral("56")); }, QStringLiteral("Agência não informada")},
        {[&] { c.AgenciaDigito = QStringLiteral("7"); }, QStringLiteral("Dígito da agência não informado")},
    };
    for (const auto& [corrige, falta] : passos) {
        // Must run before corrige, as the message belongs to the state in which this field is
        // still empty.
        EXPECT_EQ(mensagemDe([&] { b.ChecarDadosObrigatorios(); }), falta);
        corrige();
    }
    EXPECT_TRUE(mensagemDe([&] { b.ChecarDadosObrigatorios(); }).isEmpty());
    // The title is empty and has no owner, so the data comes from the layout's own component:
    // agency 56 padded to 0056 with digit 7, then account 123 padded to ten digits with digit 4.
    EXPECT_EQ(b.Banco().BancoClass().MontarCampoCodigoCedente(TZUDaTitulo()), QStringLiteral("0056-7/0000000123-4"));
}

TEST(TZUDaBancoClass, CamposDoBeneficiario)
{
    TZUDaBoleto b;
    // Taken once and used throughout: the beneficiary changes between calls and each answer must
    // follow, so the layout may not cache these fields.
    const TZUDaBancoClass& l = b.Banco().BancoClass();
    TZUDaCedente& c = b.Cedente();
    EXPECT_EQ(l.DefineTipoInscricao(), QStringLiteral("2"));
    c.TipoInscricao = TZUDaPessoa::pFisica;
    EXPECT_EQ(l.DefineTipoInscricao(), QStringLiteral("1"));
    EXPECT_EQ(l.DefineTipoDocumento(), QStringLiteral("1"));
    c.TipoDocumento = 2;
    EXPECT_EQ(l.DefineTipoDocumento(), QStringLiteral("2"));
    // Values other than the known ones fall back: 7 gives "1", the same as the default.
    c.TipoDocumento = 7;
    EXPECT_EQ(l.DefineTipoDocumento(), QStringLiteral("1"));
    // A missing agency digit becomes "0", while the missing agency-account digit below becomes a
    // space. A longer agency digit is cut to its first character, so X7 gives X.
    EXPECT_EQ(l.DefineAgenciaDigito(), QStringLiteral("0"));
    c.AgenciaDigito = QStringLiteral("X7");
    EXPECT_EQ(l.DefineAgenciaDigito(), QStringLiteral("X"));
    EXPECT_EQ(l.DefineDigitoAgenciaConta(), QStringLiteral(" "));
    c.Convenio = QStringLiteral("1234");
    EXPECT_EQ(l.DefineConvenio(7), QStringLiteral("0001234"));
    const QString reservado = l.DefineCamposReservadosHeader240();
    // The 69 characters are 20 blanks, the 20-wide text and 29 blanks. The trimmed comparison
    // proves that nothing else is written in the blank parts, and a change of width would shift
    // the rest of the header record.
    EXPECT_EQ(reservado.size(), 69);
    EXPECT_EQ(reservado.mid(20, 20), QStringLiteral("REMESSA-PRODUCAO    "));
    EXPECT_EQ(reservado.trimmed(), QStringLiteral("REMESSA-PRODUCAO"));

    struct Resp { TZUDaResponEmissao r; const char* codigo; };
    // tbBancoPreEmite has no code of its own here and shares "2" with tbCliEmite.
    const Resp resps[] = {
        {TZUDaResponEmissao::tbBancoEmite, "1"}, {TZUDaResponEmissao::tbBancoReemite, "4"},
        {TZUDaResponEmissao::tbBancoNaoReemite, "5"}, {TZUDaResponEmissao::tbCliEmite, "2"},
        {TZUDaResponEmissao::tbBancoPreEmite, "2"},
    };
    for (const auto& r : resps) {
        c.ResponEmissao = r.r;
        EXPECT_EQ(l.DefineResponEmissao(), QString::fromLatin1(r.codigo));
    }
}

TEST(TZUDaBancoClass, NossoNumeroDaRemessaEDoRetorno)
{
    TZUDaBoleto b;
    const TZUDaBancoClass& l = b.Banco().BancoClass();
    TZUDaTitulo t;
    t.NossoNumero = QStringLiteral("123");
    // When the bank issues the slip it also assigns the number, so the title's own 123 is ignored
    // and ten zeros are sent. When the client issues it, the title's number is used, here an empty
    // one, still with digit "0".
    b.Cedente().ResponEmissao = TZUDaResponEmissao::tbBancoEmite;
    auto r = l.DefineNossoNumeroEDigito(t);
    EXPECT_EQ(r.nossoNumero, QStringLiteral("0000000000"));
    EXPECT_EQ(r.digito, QStringLiteral("0"));
    b.Cedente().ResponEmissao = TZUDaResponEmissao::tbCliEmite;
    t.NossoNumero.clear();
    r = l.DefineNossoNumeroEDigito(t);
    EXPECT_EQ(r.nossoNumero, QString());
    EXPECT_EQ(r.digito, QStringLiteral("0"));

    // 400: from position 71, ten characters, or TamanhoMaximoNossoNum when asked for the whole number.
    QString linha(400, QLatin1Char(' '));
    // Index 70 is position 71 counted from one. Twelve characters replace twelve, so the line
    // keeps its 400 columns.
    linha.replace(70, 12, QStringLiteral("123456789012"));
    EXPECT_EQ(l.DefineNossoNumeroRetorno(linha), QStringLiteral("1234567890"));
    // Both settings are needed: the flag asks for the whole number and the maximum length says how
    // far to read, taking the result from 10 to 12 characters.
    b.Banco().setTamanhoMaximoNossoNum(12);
    b.LerNossoNumeroCompleto = true;
    EXPECT_EQ(l.DefineNossoNumeroRetorno(linha), QStringLiteral("123456789012"));
}

TEST(TZUDaBancoClass, ValidarDadosRetorno)
{
    TZUDaBoleto b;
    b.Cedente().setAgencia(QStringLiteral("456"));
    b.Cedente().setConta(QStringLiteral("0067890"));
    b.Cedente().CodigoCedente = QStringLiteral("00321");
    const TZUDaBancoClass& l = b.Banco().BancoClass();
    const QString erroConta = QStringLiteral("Agencia: %1 \\ Conta: %2 do arquivo não correspondem aos dados do Cedente!");
    struct Caso { const char* agencia; const char* conta; bool codCedente; const char* erro; };
    // Padding does not matter: 67890 matches the stored 0000067890, and so does 7890, which agrees
    // with its last digits. With codCedente set the second value is compared with CodigoCedente
    // instead, so 321 passes and the real account does not. The erro column is just a flag; the
    // expected text is built from erroConta.
    const Caso casos[] = {
        {"0456", "67890", false, nullptr}, {"0456", "7890", false, nullptr},
        {"0456", "67891", false, "x"}, {"0457", "67890", false, "x"},
        {"456", "321", true, nullptr}, {"456", "67890", true, "x"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.agencia) + "/" + c.conta);
        const QString ag = QString::fromLatin1(c.agencia), ct = QString::fromLatin1(c.conta);
        const QString msg = mensagemDe([&] { (void)l.ValidarDadosRetorno(ag, ct, QString(), c.codCedente); });
        EXPECT_EQ(msg, c.erro ? erroConta.arg(ag, ct) : QString());
    }
    // With this option on, the file's beneficiary is accepted as it comes, so values that match
    // nothing return true. It is switched off again because the checks below need the comparison.
    b.LeCedenteRetorno = true;
    EXPECT_TRUE(l.ValidarDadosRetorno(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), false));
    b.LeCedenteRetorno = false;

    // A CPF beneficiary against the number as a file carries it, zero-padded to 14 or 15.
    b.Cedente().TipoInscricao = TZUDaPessoa::pFisica;
    b.Cedente().setCNPJCPF(QStringLiteral("11144477735"));
    // Agency and account are left empty, which raises no error, so the document number alone is
    // tested. Extra leading zeros are ignored, but the 1 in 10011144477735 is a real difference,
    // which shows that comparing the last 11 digits would not be enough.
    for (const char* doArquivo : {"11144477735", "00011144477735", "000011144477735"})
        EXPECT_TRUE(mensagemDe([&] { (void)l.ValidarDadosRetorno({}, {}, QString::fromLatin1(doArquivo), false); }).isEmpty())
            << doArquivo;
    EXPECT_EQ(mensagemDe([&] { (void)l.ValidarDadosRetorno({}, {}, QStringLiteral("10011144477735"), false); }),
              QStringLiteral("CNPJ\\CPF: 10011144477735 do arquivo não corresponde aos dados do Cedente!"));
}

TEST(TZUDaBancoClass, NomeDoArquivoDeRemessa)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TZUDaBoleto b;
    b.DirArqRemessa = dir.path();
    TZUDaBancoClass& l = b.Banco().BancoClass();
    // The name is "cb", day and month, a sequence number and ".rem". The sequence is the first one
    // with no file on disk, so creating 01 moves the answer to 02.
    const QString raiz = dir.path() + QStringLiteral("/cb") + QDate::currentDate().toString(QStringLiteral("ddMM"));
    EXPECT_EQ(l.CalcularNomeArquivoRemessa(), raiz + QStringLiteral("01.rem"));
    // ASSERT_TRUE returns from the lambda alone, so the test goes on after a failed creation. The
    // file is closed when f goes out of scope.
    auto criar = [](const QString& nome) { QFile f(nome); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); };
    criar(raiz + QStringLiteral("01.rem"));
    EXPECT_EQ(l.CalcularNomeArquivoRemessa(), raiz + QStringLiteral("02.rem"));

    // One digit gives nine names a day; with all taken the layout says so instead of looping.
    l.DigitosSequencialArquivoRemessa = 1;
    for (int n = 1; n <= 9; ++n)
        criar(raiz + QString::number(n) + QStringLiteral(".rem"));
    EXPECT_FALSE(mensagemDe([&] { (void)l.CalcularNomeArquivoRemessa(); }).isEmpty());

    // A name given by the caller is used as it is: no sequence is added, even though the file
    // already exists.
    b.NomeArqRemessa = QStringLiteral("cb99.rem");
    criar(dir.path() + QStringLiteral("/cb99.rem"));
    EXPECT_EQ(l.CalcularNomeArquivoRemessa(), dir.path() + QStringLiteral("/cb99.rem"));
}

TEST(TZUDaBoletoRetornoWS, CopiaSemCompartilhar)
{
    TZUDaBoletoRetornoWS origem;
    origem.CodRetorno = QStringLiteral("200");
    origem.JSON = QStringLiteral("{}");
    origem.JSONEnvio = QStringLiteral("{\"pedido\":1}");
    origem.DadosRet.TituloRet.NossoNumero = QStringLiteral("123");
    origem.DadosRet.TituloRet.Mensagem << QStringLiteral("linha");
    origem.DadosRet.TituloRet.ValorTarifa = kiv::platform::Decimal::parse(u"2.5");
    origem.Header.setAgencia(QString());
    TZUDaBoletoRejeicao& r1 = origem.CriarRejeicaoLista();
    TZUDaBoletoRejeicao& r2 = origem.CriarRejeicaoLista();
    // Written after the second entry was created, so the list must not move its entries when it
    // grows; a dangling r1 would lose this value.
    r1.Campo = QStringLiteral("valor");
    r2.Campo = QStringLiteral("vencimento");
    EXPECT_NE(&r1, &r2);
    EXPECT_EQ(origem.ListaRejeicao().Objects(0).Campo, QStringLiteral("valor"));

    TZUDaBoletoRetornoWS destino;
    destino.Header.setAgencia(QStringLiteral("1234"));
    destino.JSONEnvio = QStringLiteral("antes");
    // Assign is not a full copy. An empty agency in the source does not erase the target's 1234,
    // and JSONEnvio and ValorTarifa keep the target's own values.
    destino.Assign(origem);
    EXPECT_EQ(destino.Header.Agencia(), QStringLiteral("1234"));
    EXPECT_EQ(destino.CodRetorno, QStringLiteral("200"));
    EXPECT_EQ(destino.JSONEnvio, QStringLiteral("antes"));
    EXPECT_EQ(destino.DadosRet.TituloRet.NossoNumero, QStringLiteral("123"));
    EXPECT_EQ(destino.DadosRet.TituloRet.ValorTarifa, kiv::platform::Decimal::parse(u"0.0"));
    // Changes the source after the copy: the target's message list must be independent of it.
    origem.DadosRet.TituloRet.Mensagem[0] = QStringLiteral("mudou");
    EXPECT_EQ(destino.DadosRet.TituloRet.Mensagem, QStringList{QStringLiteral("linha")});
    destino.Assign(origem);
    // Rejections are appended, not replaced, so two calls with two entries each give four, and
    // index 3 is the second entry of the second copy.
    ASSERT_EQ(destino.ListaRejeicao().Count(), 4);
    EXPECT_EQ(destino.ListaRejeicao().Objects(3).Campo, QStringLiteral("vencimento"));

    TZUDaBoleto b;
    b.CriarTituloNaLista().RetornoWeb.CodRetorno = QStringLiteral("1");
    b.CriarTituloNaLista();
    // The total follows the titles, not the responses received: the second title has no return
    // code and still counts. Indexes follow the order in the title list.
    EXPECT_EQ(b.TotalListaRetornoWeb(), 2);
    EXPECT_EQ(b.GetListaRetornoWeb(0).CodRetorno, QStringLiteral("1"));
}
