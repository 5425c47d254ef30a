/*
 * Gives vendor clients their default behaviour for the pin-pad. Operations without a vendor
 * implementation go to MetodoNaoImplementado with their own name, except the display size, which
 * has a usable default. The end of an operation is fixed here too: the answer is concluded first
 * and the common closing follows, whether or not concluding failed. A table of length limits by
 * kind of value is there for clients that ask the customer to type something.
 */
#include "payments/tef/TZUDaTEFAPIClass.h"

#include "payments/tef/TZUDaTEFAPIComum.h"

namespace kiv::payments::tef {

QString nomeEnum(TZUDaTEFAPIDadoPinPad v)
{
    static const char* const nomes[] = {
        "dpDDD", "dpRedDDD", "dpFone", "dpRedFone", "dpDDDeFone", "dpRedDDDeFone", "dpCPF", "dpRedCPF", "dpRG",
        "dpRedRG", "dp4UltDigitos", "dpCodSeguranca", "dpCNPJ", "dpRedCNPJ", "dpDataDDMMAAAA", "dpDataDDMMAA",
        "dpDataDDMM", "dpDiaDD", "dpMesMM", "dpAnoAA", "dpAnoAAAA", "dpDataNascimentoDDMMAAAA",
        "dpDataNascimentoDDMMAA", "dpDataNascimentoDDMM", "dpDiaNascimentoDD", "dpMesNascimentoMM",
        "dpAnoNascimentoAA", "dpAnoNascimentoAAAA", "dpIdentificacao", "dpCodFidelidade", "dpNumeroMesa",
        "dpQtdPessoas", "dpQuantidade", "dpNumeroBomba", "dpNumeroVaga", "dpNumeroGuiche", "dpCodVendedor",
        "dpCodGarcom", "dpNotaAtendimento", "dpNumeroNotaFiscal", "dpNumeroComanda", "dpPlacaVeiculo",
        "dpQuilometragem", "dpQuilometragemInicial", "dpQuilometragemFinal", "dpPorcentagem",
        "dpPesquisaSatisfacao0_10", "dpAvalieAtendimento0_10", "dpToken", "dpNumeroCartao", "dpNumeroParcelas",
        "dpCodigoPlano", "dpCodigoProduto"};
    // Only the number of names is checked at compile time. Two names in swapped positions would
    // still compile and log the wrong kind, so the order must follow the enum.
    static_assert(std::size(nomes) == 53);
    return QString::fromLatin1(nomes[static_cast<int>(v)]);
}

// ConcluirOperacao may throw, for instance on an answer that does not read. The common closing
// still has to run then, or the operation would be left open; the error is passed on afterwards.
void TZUDaTEFAPIClass::EncerrarOperacao()
{
    try {
        ConcluirOperacao();
    } catch (...) {
        TZUDaTEFAPIComumClass::EncerrarOperacao();
        throw;
    }
    TZUDaTEFAPIComumClass::EncerrarOperacao();
}

void TZUDaTEFAPIClass::ExibirMensagemPinPad(const QString&)
{
    MetodoNaoImplementado(QStringLiteral("ExibirMensagemPinPad"));
}

QString TZUDaTEFAPIClass::ObterDadoPinPad(TZUDaTEFAPIDadoPinPad, int, qint16, qint16)
{
    MetodoNaoImplementado(QStringLiteral("ObterDadoPinPad"));
    return {};
}

int TZUDaTEFAPIClass::MenuPinPad(const QString&, const QStringList&, int)
{
    MetodoNaoImplementado(QStringLiteral("MenuPinPad"));
    return 0;
}

quint8 TZUDaTEFAPIClass::VerificarPresencaPinPad()
{
    MetodoNaoImplementado(QStringLiteral("VerificarPresencaPinPad"));
    return 0;
}

void TZUDaTEFAPIClass::ObterListaImagensPinPad(QStringList&)
{
    MetodoNaoImplementado(QStringLiteral("ObterListaImagensPinPad"));
}

void TZUDaTEFAPIClass::ObterDimensoesVisorPinPad(quint16& width, quint16& height)
{
    // A fixed size instead of an error lets ExibirQRCodePinPad work out its automatic size for a
    // client that does not override this.
    width = 150;
    height = 150;
}

void TZUDaTEFAPIClass::ExibirImagemPinPad(const QString&)
{
    MetodoNaoImplementado(QStringLiteral("ExibirImagemPinPad"));
}

void TZUDaTEFAPIClass::ApagarImagemPinPad(const QString&)
{
    MetodoNaoImplementado(QStringLiteral("ApagarImagemPinPad"));
}

void TZUDaTEFAPIClass::CarregarImagemPinPad(const QString&, const QByteArray&, TZUDaTEFAPIImagemPinPad)
{
    MetodoNaoImplementado(QStringLiteral("CarregarImagemPinPad"));
}

QString TZUDaTEFAPIClass::VersaoAPI()
{
    MetodoNaoImplementado(QStringLiteral("VersaoAPI"));
    return {};
}

void TZUDaTEFAPIClass::LimitesDadoPinPad(TZUDaTEFAPIDadoPinPad t, qint16& minLen, qint16& maxLen)
{
    using D = TZUDaTEFAPIDadoPinPad;
    // Overwrites both limits, so for the kinds listed below whatever the caller passed in is lost.
    const auto fixar = [&](qint16 mi, qint16 ma) {
        minLen = mi;
        maxLen = ma;
    };
    // The pairs are minimum and maximum lengths: a phone takes 8 to 9 digits and, with its area
    // code, 10 to 11. Fixed formats such as a CPF use the same number twice.
    switch (t) {
    case D::dpDDD: case D::dpRedDDD: case D::dpCodSeguranca: fixar(3, 3); break;
    case D::dpFone: case D::dpRedFone: fixar(8, 9); break;
    case D::dpDDDeFone: case D::dpRedDDDeFone: fixar(10, 11); break;
    case D::dpCPF: case D::dpRedCPF: fixar(11, 11); break;
    case D::dpRG: case D::dpRedRG: fixar(5, 11); break;
    case D::dp4UltDigitos: case D::dpDataDDMM: case D::dpAnoAAAA: case D::dpDataNascimentoDDMM:
    case D::dpAnoNascimentoAAAA: fixar(4, 4); break;
    case D::dpCNPJ: case D::dpRedCNPJ: fixar(14, 14); break;
    case D::dpDataDDMMAAAA: case D::dpDataNascimentoDDMMAAAA: fixar(8, 8); break;
    case D::dpDataDDMMAA: case D::dpDataNascimentoDDMMAA: fixar(6, 6); break;
    case D::dpDiaDD: case D::dpMesMM: case D::dpAnoAA: case D::dpDiaNascimentoDD: case D::dpMesNascimentoMM:
    case D::dpAnoNascimentoAA: fixar(2, 2); break;
    // The 0 to 10 scores need one character for 0 to 9 and two for 10. These are limits of length,
    // not of value: "99" also fits.
    case D::dpNotaAtendimento: case D::dpPesquisaSatisfacao0_10: case D::dpAvalieAtendimento0_10: fixar(1, 2); break;
    case D::dpNumeroParcelas: fixar(1, 3); break;
    default: break;
    }
}

} // namespace kiv::payments::tef
