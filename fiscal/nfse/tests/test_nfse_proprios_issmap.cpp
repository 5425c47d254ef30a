// ISSMap against the local municipal server: the values AES-encrypted whole (checked against openssl), the
// city's paths, the return codes, the RPS query that settles a lost reply and the cancellation letter.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/issmap/TNFSeISSMap.h"
#include "fiscal/nfse/providers/issmap/TZUDaNFSeProviderISSMap.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// The city code given here becomes the last segment of the posting paths, as in
// "GerarNFSe/teste/enviar/4321", and a middle segment of the query paths.
const Cidade kISSMap{.nome = "ISSMap", .provedor = "ISSMap", .classe = "TZUDaNFSeProviderISSMap",
                     .extra = QStringLiteral("Params=CodigoCidade:4321")};

// openssl's AES-ECB of `dados` (no padding of its own) under the key bytes; `decifrar` the other way.
QByteArray opensslAes(const QByteArray& chave, const QByteArray& dados, bool decifrar = false)
{
    // The directory and the input file in it are removed when the function returns.
    QTemporaryDir d;
    QFile f(d.filePath(QStringLiteral("in.bin")));
    // Failure shows as an empty result, here and also when openssl can't be started, so callers
    // have to tell that apart from real output.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(dados);
    f.close();
    // The cipher name follows from the key length: 16 bytes give aes-128-ecb, 24 give aes-192-ecb
    // and 32 give aes-256-ecb. "-K" takes the key in hexadecimal, and "-nopad" means the data must
    // already be a multiple of 16 bytes.
    QStringList args{QStringLiteral("enc"), QStringLiteral("-aes-%1-ecb").arg(chave.size() * 8), QStringLiteral("-K"),
                     QString::fromLatin1(chave.toHex()), QStringLiteral("-nopad"), QStringLiteral("-nosalt"), QStringLiteral("-in"),
                     f.fileName()};
    if (decifrar)
        args << QStringLiteral("-d");
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    p.waitForFinished();
    return p.readAllStandardOutput();
}

// Turns a value from a request back into text. The key goes through TCifraISSMap so that it gets
// the same cutting and filling as in the provider, but the decryption is openssl's. Trailing zero
// bytes are dropped as filling, and the rest is read as Latin-1, one byte per character, which the
// accented values in Emissao depend on.
QString decifrado(const QString& chave, const QString& base64)
{
    const TCifraISSMap c(chave);
    QByteArray b = opensslAes(c.Chave(), QByteArray::fromBase64(base64.toLatin1()), true);
    while (b.endsWith('\0'))
        b.chop(1);
    return QString::fromLatin1(b);
}

// The town's whole answer is a return code: codigo("100") gives
// "<retorno><codigo>100</codigo></retorno>".
QString codigo(const char* c) { return QStringLiteral("<retorno><codigo>%1</codigo></retorno>").arg(QLatin1String(c)); }

// The member chave is the key that encrypts the values. It is a different constant from the access
// key, which the requests carry as "Key".
class ISSMap : public CidadeTeste {
protected:
    void SetUp() override { escolher(kISSMap); }
    const QString chave = QString::fromLatin1(kChaveAutorizTeste);
};

// The key rule (cut to 32 bytes, zero bytes up to 16, 24 or 32) and every block of the value, as openssl makes them.
TEST_F(ISSMap, CifraComVetoresDoOpenssl)
{
    struct Caso {
        const char* chave;
        int bytes;
        const char* texto;
    };
    // The keys have 3, 20, 40 and 0 characters, covering filling to 16, filling to 24, cutting to
    // 32 and the empty key. The texts cover a part block, several blocks (38 characters become 48
    // bytes) and an exact block of 16.
    const Caso casos[] = {
        {"abc", 16, "normal"},
        {"0123456789ABCDEFGHIJ", 24, "Rua das Flores, 123 - apto 45 & fundos"},
        {"0123456789012345678901234567890123456789", 32, "exatamente 16 b."},
        {"", 16, "S"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const TCifraISSMap cifra(QString::fromLatin1(c.chave));
        ASSERT_EQ(cifra.Chave().size(), c.bytes);
        // openssl is handed the key that the class derived, so the comparison of ciphertexts can't
        // reveal a wrong derivation; the length and this prefix are what check it. The cut to 32
        // matters for the key of 40 characters.
        EXPECT_TRUE(cifra.Chave().startsWith(QByteArray(c.chave).left(32)));
        QByteArray claro(c.texto);
        // Fills with zero bytes up to the next block: "normal" has 6 bytes and gets 10 more. A
        // text of exactly 16 gets none, since a further block would change the result.
        if (claro.size() % 16)
            claro.append(QByteArray(16 - claro.size() % 16, '\0'));
        const QString esperado = QString::fromLatin1(opensslAes(cifra.Chave(), claro).toBase64());
        // An empty expectation means that openssl did not run, so the case stops here instead of
        // comparing against nothing.
        ASSERT_FALSE(esperado.isEmpty());
        EXPECT_EQ(cifra.Criptografar(QString::fromLatin1(c.texto)), esperado);
    }
    const TCifraISSMap cifra(chave);
    // An empty text stays empty instead of becoming an encrypted block.
    EXPECT_TRUE(cifra.Criptografar({}).isEmpty());
    // The flag decides what happens to zero: false leaves the value empty, true encrypts ".00",
    // written without a leading zero. Other amounts get two decimals, so 1500.5 becomes "1500.50".
    EXPECT_TRUE(cifra.CriptografarValor(Decimal(), false).isEmpty());
    EXPECT_EQ(decifrado(chave, cifra.CriptografarValor(Decimal(), true)), QStringLiteral(".00"));
    EXPECT_EQ(decifrado(chave, cifra.CriptografarValor(Decimal::parse(u"1500.5"), false)), QStringLiteral("1500.50"));
    EXPECT_EQ(decifrado(chave, cifra.CriptografarDataHora(QDateTime(QDate(2024, 3, 1), QTime(10, 5, 9)))), QStringLiteral("2024-03-01T10:05:09"));
}

// One RPS posted to the city's homologation path: its values encrypted whole, the access key in the clear in
// the request and in no saved file; code 100 is success.
TEST_F(ISSMap, Emissao)
{
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    n.NFSe().DataEmissaoRps = n.NFSe().DataEmissao;
    // Substitution is not retention: the request is expected to say "N" in retidoNaFonte.
    n.NFSe().Servico.Valores.IssRetido = TnfseSituacaoTributaria::stSubstituicao;
    const QString servico = QStringLiteral("GerarNFSe/teste/enviar/4321");
    servidor.responder(servico, Transporte::Xml, codigo("100"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    ASSERT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    const testing::PedidoMunicipal p = servidor.pedidos(servico).last();
    EXPECT_EQ(p.metodo, QByteArray("POST"));
    EXPECT_TRUE(p.contentType.startsWith("application/xml")) << p.contentType.toStdString();
    documento = XmlDocument::parse(p.corpo);
    const XmlNode r = documento.root();
    EXPECT_EQ(r.name(), QStringLiteral("rps"));
    EXPECT_EQ(textoEm(r, "Key"), QString::fromLatin1(kChaveAcessoTeste));
    // Quotes, angle brackets and even "]]>" need no escaping in the request, because what travels
    // is the Base64 of the encrypted bytes.
    EXPECT_EQ(decifrado(chave, textoEm(r, "descServico")), QStringLiteral("Conserto & revisão <motor> ]]> \"ok\""));
    EXPECT_EQ(decifrado(chave, textoEm(r, "nomeRazaoTomador")), QStringLiteral("Cliente D'Ávila & Filhos"));
    EXPECT_EQ(decifrado(chave, textoEm(r, "retidoNaFonte")), QStringLiteral("N"));
    EXPECT_EQ(decifrado(chave, textoEm(r, "dataHoraEmissao")), QStringLiteral("2025-03-05T10:00:00"));
    // Deductions of zero are still sent, which is the case of CriptografarValor with its flag set.
    EXPECT_EQ(decifrado(chave, textoEm(r, "valorDeducoes")), QStringLiteral(".00"));
    // Two kinds of missing data: the provider's e-mail has no element at all, while numeroNfse is
    // there but empty.
    EXPECT_EQ(textoEm(r, "emailPrestador"), QStringLiteral("<ausente>"));
    EXPECT_EQ(textoEm(r, "numeroNfse"), QString());
    conferirRpsSalvo(kISSMap);
    conferirSemSegredos();

    // A second note beside the one already sent makes two, over the limit of one per call, so X003
    // comes back with the current quantity in its text.
    nfse.NotasFiscais().New();
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X003")});

    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao,
              QStringLiteral("Conjunto de DPS transmitidos (máximo de 1 DPS) excedido. Quantidade atual: 2"));

    // Production posts to the city's production path.
    nfse.NotasFiscais().Clear();
    // The list was emptied first because the two notes left from the previous step would be
    // stopped by X003. Changing the environment swaps the path segment "teste" for "novo"; the
    // city code stays.
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    novaNota(QStringLiteral("8"));
    servidor.responder(QStringLiteral("GerarNFSe/novo/enviar/4321"), Transporte::Xml, codigo("100"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe/novo/enviar/4321")).size(), 1);
}

// Every code but 100 is an error with its text; a reply without a code, an HTML page and an empty reply fail.
TEST_F(ISSMap, CodigosEFalhas)
{
    novaNota(QStringLiteral("7"));
    const QString servico = QStringLiteral("GerarNFSe/teste/enviar/4321");
    struct Caso {
        QString resposta;
        const char* codigo;
        const char* texto;
    };
    // A code outside the catalogue keeps its number and gets a general text; a reply with no code
    // gets the same text and an empty code. A null texto means that the description is not
    // compared.
    const Caso casos[] = {
        {codigo("206"), "206", "RPS Inválida (Não encontrou a RPS)"},
        {codigo("211"), "211", "Código de erro não catalogado"},
        {QStringLiteral("<retorno/>"), "", "Código de erro não catalogado"},
        {QStringLiteral("<!DOCTYPE html><html><head><title>Erro</title></head></html>"), "X999", nullptr},
        {QString(), "X999", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // The HTML page comes with status 502 and the rest with 200, so the empty reply has to
        // fail on its content and not on its status.
        servidor.responder(servico, Transporte::Xml, c.resposta, c.resposta.startsWith(QLatin1String("<!")) ? 502 : 200);
        nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
        const TNFSeEmiteResponse& r = nfse.WebService().Emite;
        EXPECT_FALSE(r.Sucesso);
        // The list must hold exactly one error before its first entry is read below.
        ASSERT_EQ(codigos(r), QStringList{QString::fromLatin1(c.codigo)}) << primeiroErro(r);
        if (c.texto)
            EXPECT_EQ(r.Erros[0].Descricao, QString::fromUtf8(c.texto));
    }
}

// The reply lost after the town acted: the query by RPS (GET, no body, the digits of both documents in its path)
// finds it, and the RPS was posted once; the link query's path.
TEST_F(ISSMap, RespostaPerdidaResolvidaPelaConsultaPorRps)
{
    novaNota(QStringLiteral("7"));
    // The post arrives but its answer is late, so the caller can't know from X999 whether the town
    // accepted the RPS.
    atrasar(QStringLiteral("GerarNFSe/teste/enviar/4321"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    // Without the taker's document the path can't be completed, and the query is refused with
    // X127.
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X127")});
    // The segments after the city are the provider's CNPJ, the taker's CPF and the RPS number. The
    // document is passed as "123.456.789-09" and reduced to its digits; the series "A" and the
    // type "1" do not appear.
    const QString consulta = QStringLiteral("ConsultarNFSeRps/consulta/4321/11222333000181/12345678909/7");
    servidor.responder(consulta, Transporte::Xml, codigo("100"));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"), {}, QStringLiteral("123.456.789-09"));
    ASSERT_TRUE(nfse.WebService().ConsultaNFSeporRps.Sucesso) << primeiroErro(nfse.WebService().ConsultaNFSeporRps);
    const testing::PedidoMunicipal p = servidor.pedidos(consulta).last();
    EXPECT_EQ(p.metodo, QByteArray("GET"));
    EXPECT_TRUE(p.corpo.isEmpty());
    // The query settles the matter without another post: the count for the sending path is still
    // one.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe/teste/enviar/4321")).size(), 1);

    // The same query answered with 206 is an error with that code, so an RPS the town does not
    // have is not mistaken for an issued one.
    servidor.responder(consulta, Transporte::Xml, codigo("206"));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"), {}, QStringLiteral("12345678909"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("206")});

    // An RPS number that would add a path segment or a query stays one segment.
    const QString injetada = QStringLiteral("ConsultarNFSeRps/consulta/4321/11222333000181/12345678909/7%2F..%3Fx");
    // The slash becomes "%2F" and the question mark "%3F", while the dots stay, so "7/..?x" is
    // still the last segment of the path.
    servidor.responder(injetada, Transporte::Xml, codigo("100"));
    nfse.ConsultarNFSePorRps(QStringLiteral("7/..?x"), QStringLiteral("A"), QStringLiteral("1"), {}, QStringLiteral("12345678909"));
    EXPECT_EQ(servidor.pedidos(injetada).size(), 1);

    // A link query with no RPS number stops at X102. Its path, unlike that of the RPS query, has
    // no taker's document.
    TInfConsultaLinkNFSe l;
    nfse.ConsultarLinkNFSe(l);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaLinkNFSe), QStringList{QStringLiteral("X102")});
    l.NumeroRps = 7;
    servidor.responder(QStringLiteral("ConsultarLinkNFSe/QRCode/4321/11222333000181/7"), Transporte::Xml, codigo("100"));
    nfse.ConsultarLinkNFSe(l);
    EXPECT_TRUE(nfse.WebService().ConsultaLinkNFSe.Sucesso) << primeiroErro(nfse.WebService().ConsultaLinkNFSe);
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarLinkNFSe/QRCode/4321/11222333000181/7")).last().metodo, QByteArray("GET"));
}

// The letter: the checks in order, the access key in the clear, five encrypted values; neither the key nor the
// encrypted password in any saved file.
TEST_F(ISSMap, Cancelamento)
{
    // The RPS number is checked before the reason: with the reason given and the number missing
    // the answer is X102, and with the number given and the reason cleared it is X110.
    TInfCancelamento c;
    c.CNPJCPFTomador = QStringLiteral("12345678909");
    c.MotCancelamento = QStringLiteral("Erro <grave> & valor");
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X102")});
    c.NumeroRps = 7;
    c.MotCancelamento.clear();
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});
    c.MotCancelamento = QStringLiteral("Erro <grave> & valor");
    const QString servico = QStringLiteral("CancelarNFSe/cancela/4321");
    servidor.responder(servico, Transporte::Xml, codigo("100"));
    nfse.CancelarNFSe(c);
    ASSERT_TRUE(nfse.WebService().CancelaNFSe.Sucesso) << primeiroErro(nfse.WebService().CancelaNFSe);
    documento = XmlDocument::parse(servidor.pedidos(servico).last().corpo);
    const XmlNode r = documento.root();
    EXPECT_EQ(r.name(), QStringLiteral("cartaCancelamento"));
    // Of these six elements "Key" alone is in the clear; the other five hold encrypted values.
    EXPECT_EQ(filhos(r), QStringLiteral("cpf_cnpj_pre,cpf_cnpj_tom,Key,motivoCancelamento,num_RPS,pass"));
    EXPECT_EQ(textoEm(r, "Key"), QString::fromLatin1(kChaveAcessoTeste));
    EXPECT_EQ(decifrado(chave, textoEm(r, "motivoCancelamento")), QStringLiteral("Erro <grave> & valor"));
    EXPECT_EQ(decifrado(chave, textoEm(r, "num_RPS")), QStringLiteral("7"));
    // Kept in its encrypted form because the search through the saved files below looks for this
    // exact text.
    const QString pass = textoEm(r, "pass");
    EXPECT_EQ(decifrado(chave, pass), QString::fromLatin1(kSenhaTeste));
    conferirSemSegredos();
    // Goes through the subfolders too, so a file saved at any depth under the test folder is
    // searched for the encrypted password.
    QDirIterator it(pasta.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(QString::fromUtf8(f.readAll()).contains(pass)) << f.fileName().toStdString();
    }
}

// The NFS-e by its "NOTA" group (cancellation, competence, items) and the town's RPS.
TEST_F(ISSMap, Leitura)
{
    TNotaFiscal& n = nfse.NotasFiscais().New();
    // The cancellation has a date but an empty hour. That gives no valid date and time, yet the
    // note must still be read as cancelled.
    ASSERT_TRUE(n.LerXML(QStringLiteral(
        "<NFSE><NOTA><COD>301</COD><SEQUENCIA>7</SEQUENCIA><RPS>CV1</RPS><MESCOMP>3</MESCOMP><ANOCOMP>2024</ANOCOMP>"
        "<DATA>05/03/2024</DATA><HORA>10:01:02</HORA><DATACANCEL>06/03/2024</DATACANCEL><HORACANCEL></HORACANCEL>"
        "<MOTIVOCANCEL>erro</MOTIVOCANCEL><RETIDO>S</RETIDO><VALORTOTALSERVICOS>100.00</VALORTOTALSERVICOS>"
        "<RETENCAO>5.00</RETENCAO><ALIQUOTA>5.0000</ALIQUOTA><OBSSERVICO>a;b</OBSSERVICO><SERVICOS><SERVICO><CODIGO>1</CODIGO>"
        "<QUANTIDADE>2</QUANTIDADE><VALOR>50.00</VALOR></SERVICO></SERVICOS></NOTA></NFSE>")));
    const TNFSe& f = n.NFSe();
    EXPECT_EQ(f.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(f.Numero, QStringLiteral("301"));
    // Month 3 and year 2024 become the first day of that month. The dates of the note are day
    // first, so 05/03/2024 is the 5th of March.
    EXPECT_EQ(f.Competencia, QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(f.DataEmissao, QDateTime(QDate(2024, 3, 5), QTime(10, 1, 2)));
    EXPECT_FALSE(f.NfseCancelamento.DataHora.isValid());
    EXPECT_EQ(f.SituacaoNfse, TStatusNFSe::snCancelado);
    EXPECT_EQ(f.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
    // The net amount is derived: the total of 100.00 less the 5.00 in RETENCAO gives 95.
    EXPECT_EQ(f.Servico.Valores.ValorLiquidoNfse, Decimal::parse(u"95"));
    ASSERT_EQ(f.Servico.ItemServico.Count(), 1);
    // The item has no total of its own; it comes from quantity times unit value, 2 x 50.00 = 100.
    EXPECT_EQ(f.Servico.ItemServico[0].ValorTotal, Decimal::parse(u"100"));

    TNotaFiscal& r = nfse.NotasFiscais().New();
    // The word "NOTA" occurs here within a remark, so the kind has to come from the element and
    // not from a search of the text.
    ASSERT_TRUE(r.LerXML(QStringLiteral("<RPS><SEQUENCIA>8</SEQUENCIA><OBSERVACAO>uma NOTA citada</OBSERVACAO><IMPOSTO>3.00</IMPOSTO>"
                                        "<RETENCAO>1.00</RETENCAO><DATAVENCIMENTO>10/04/2024</DATAVENCIMENTO></RPS>")));
    EXPECT_EQ(r.NFSe().tpXML, TtpXML::txmlRPS);
    EXPECT_EQ(r.NFSe().IdentificacaoRps.Numero, QStringLiteral("8"));
    // IMPOSTO goes to the other retentions and RETENCAO to the ISS withheld; the different
    // amounts, 3 and 1, would show a swap.
    EXPECT_EQ(r.NFSe().Servico.Valores.valorOutrasRetencoes, Decimal::parse(u"3"));
    EXPECT_EQ(r.NFSe().Servico.Valores.ValorIssRetido, Decimal::parse(u"1"));
    EXPECT_EQ(r.NFSe().Vencimento.date(), QDate(2024, 4, 10));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
