/*
 * Builds the flat "rps" document of one RPS, encrypting each value on its own before it becomes an
 * element. GerarXml makes one cipher from the authorisation key and passes the provider, taker,
 * service and amount fields through it as text, money or date and time. Each of these routes ends
 * in Criptografar, which gives AES in ECB mode written as Base64, or empty text for empty input.
 * The access key in "Key" is the exception: it goes out as it is.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/issmap/TNFSeISSMap.h"

#include <openssl/evp.h>

#include <memory>

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;

// The key is fitted to one of the three AES sizes: characters past the 32nd are cut, and a shorter
// key is filled with zero bytes up to the next size. A key of 20 characters becomes 24 bytes, the
// last four zero, and so selects AES-192 in Criptografar.
TCifraISSMap::TCifraISSMap(const QString& chave)
{
    FChave = chave.toLatin1().left(32);
    const qsizetype n = FChave.size() <= 16 ? 16 : FChave.size() <= 24 ? 24 : 32;
    FChave.append(QByteArray(n - FChave.size(), '\0'));
}

QString TCifraISSMap::Criptografar(const QString& texto) const
{
    if (texto.isEmpty())
        return {};
    QByteArray claro = texto.toLatin1();
    // OpenSSL's own padding is switched off below, so the length must already be a multiple of 16
    // or the final step fails. "normal" takes ten zero bytes, while a text of exactly 16 bytes
    // takes none.
    if (claro.size() % 16 != 0)
        claro.append(QByteArray(16 - claro.size() % 16, '\0'));
    const EVP_CIPHER* tipo = FChave.size() == 16 ? EVP_aes_128_ecb() : FChave.size() == 24 ? EVP_aes_192_ecb() : EVP_aes_256_ecb();
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray cifra(claro.size() + 16, '\0');
    int n = 0;
    int fim = 0;
    const auto* chave = reinterpret_cast<const unsigned char*>(FChave.constData());
    // The || chain fixes the order of the calls: the padding can be set only on an initialised
    // context, and the n that EVP_EncryptUpdate fills is the offset at which EVP_EncryptFinal_ex
    // writes. A null context or a failed step throws, so no partly encrypted value reaches the
    // document.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), tipo, nullptr, chave, nullptr) != 1 || EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1
        || EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(cifra.data()), &n,
                             reinterpret_cast<const unsigned char*>(claro.constData()), int(claro.size())) != 1
        || EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(cifra.data()) + n, &fim) != 1)
        throw std::runtime_error("Falha na criptografia AES");
    cifra.resize(n + fim);
    return QString::fromLatin1(cifra.toBase64());
}

QString TCifraISSMap::CriptografarValor(const Decimal& valor, bool sempre) const
{
    // Zero and negative amounts become empty text unless the caller sets sempre; with it, zero is
    // encrypted as ".00".
    if (valor.sign() <= 0 && !sempre)
        return {};
    QString t = valor.toFixed(2);
    // Only a lone zero before the point is dropped: 0.50 is encrypted as ".50", while 10.50 keeps
    // all its digits.
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    return Criptografar(t);
}

QString TCifraISSMap::CriptografarDataHora(const QDateTime& d) const
{
    return Criptografar(d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
}

bool TNFSeW_ISSMap::GerarXml()
{
    const TCifraISSMap cifra(ChaveAutoriz);
    Configuracao();
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    XmlNode raiz = FDocument->createElement(QStringLiteral("rps"));
    FDocument->setRoot(raiz);
    const TNFSe& n = FNFSe;
    const TDadosPrestador& p = n.Prestador;
    const TDadosTomador& t = n.Tomador;
    const TDadosServico& s = n.Servico;
    const TValores& v = s.Valores;
    // Takes a value that is already in its final form: encrypted by one of the cipher's methods,
    // or the plain access key. Elements land under the root in the order of the calls.
    const auto campo = [&](const char* tag, int max, int ocorrencia, const QString& valor) {
        Campo(raiz, T::tcStr, QString::fromLatin1(tag), 1, max, ocorrencia, valor);
    };
    const auto cifrado = [&](const char* tag, int max, int ocorrencia, const QString& valor) {
        campo(tag, max, ocorrencia, cifra.Criptografar(valor));
    };
    QString discriminacao = s.Discriminacao;
    // The break marker is replaced on a copy and before encryption, when it can still be found.
    // The test for empty is needed because QString::replace with an empty search text would insert
    // the replacement between all the characters.
    if (!Opcoes().QuebraLinha.isEmpty())
        discriminacao.replace(Opcoes().QuebraLinha, FpAOwner.ConfigGeral().QuebradeLinha);

    campo("aliquota", 5, 1, cifra.CriptografarValor(v.Aliquota, false));
    cifrado("status", 10, 1, QStringLiteral("normal"));
    cifrado("cepPrestador", 8, 1, p.Endereco.CEP);
    cifrado("cepTomador", 8, 1, t.Endereco.CEP);
    cifrado("cidadePrestador", 100, 1, p.Endereco.xMunicipio);
    cifrado("cidadeTomador", 100, 1, t.Endereco.xMunicipio);
    cifrado("codigoServicoPrestado", 5, 1, s.ItemListaServico);
    cifrado("cpfCnpjPrestador", 14, 1, p.IdentificacaoPrestador.CpfCnpj);
    cifrado("cpfCnpjTomador", 14, 1, t.IdentificacaoTomador.CpfCnpj);
    cifrado("numeroNfse", 15, 1, n.Numero);
    campo("dataHoraEmissao", 19, 1, cifra.CriptografarDataHora(n.DataEmissaoRps));
    cifrado("descServico", 4000, 1, discriminacao);
    cifrado("emailPrestador", 60, 0, p.Contato.Email);
    cifrado("emailTomador", 60, 0, t.Contato.Email);
    cifrado("enderecoPrestador", 120, 1, p.Endereco.Endereco);
    cifrado("enderecoTomador", 120, 1, t.Endereco.Endereco);
    cifrado("estadoPrestador", 2, 1, p.Endereco.UF);
    cifrado("estadoTomador", 2, 1, t.Endereco.UF);
    cifrado("ieRgPrestador", 30, 0, p.IdentificacaoPrestador.InscricaoEstadual);
    cifrado("ieRgTomador", 30, 0, t.IdentificacaoTomador.InscricaoEstadual);
    cifrado("imPrestador", 30, 0, p.IdentificacaoPrestador.InscricaoMunicipal);
    cifrado("imTomador", 30, 0, t.IdentificacaoTomador.InscricaoMunicipal);
    campo("Key", 19, 1, ChaveAcesso);
    cifrado("localExecucao", 32, 1, s.MunicipioPrestacaoServico);
    cifrado("motivoCancelamento", 500, 0, n.MotivoCancelamento);
    cifrado("nomeRazaoPrestador", 120, 1, p.RazaoSocial);
    cifrado("nomeRazaoTomador", 120, 1, t.RazaoSocial);
    cifrado("numeroRPS", 19, 1, n.IdentificacaoRps.Numero);
    cifrado("retidoNaFonte", 1, 1, v.IssRetido == TnfseSituacaoTributaria::stRetencao ? QStringLiteral("S") : QStringLiteral("N"));
    cifrado("servicoPrestado", 1000, 0, s.xItemListaServico);
    campo("valorBaseCalculo", 15, 1, cifra.CriptografarValor(v.BaseCalculo, false));
    // Deductions, like the credit further down, are written even at zero; the rate, the base, the
    // ISS and the note's value are left empty then.
    campo("valorDeducoes", 15, 1, cifra.CriptografarValor(v.ValorDeducoes, true));
    campo("valorIss", 15, 1, cifra.CriptografarValor(v.ValorIss, false));
    campo("valorNota", 15, 1, cifra.CriptografarValor(v.ValorLiquidoNfse, false));
    cifrado("naturezaOperacao", 100, 1, NaturezaOperacaoToStr(n.NaturezaOperacao));
    campo("valorCredito", 15, 1, cifra.CriptografarValor(n.ValorCredito, true));
    cifrado("numeroNFSE", 19, 1, n.Numero);
    campo("dataHoraEmissaoRPS", 19, 1, cifra.CriptografarDataHora(n.DataEmissaoRps));
    cifrado("resposta", 3, 1, n.NumeroLote);
    return true;
}

} // namespace kiv::fiscal::nfse
