// Bic through Bradesco: digits, barcode, printed fields, occurrence and reason tables.

#include "TZUDaBancoBic.h"

#include "LayoutBradesco.h"

#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"


namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Bic's own occurrence besides its correspondent's.
constexpr CodigoTipo kRetorno[] = {{29, O::toRetornoOcorrenciasDoSacado}};
constexpr Texto kTextos[] = {{29, "29-Ocorrências do Sacado"}};

} // namespace

TZUDaBancoBic::TZUDaBancoBic(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    // The constructor only applies the settings shared by the correspondents; the bank's own codes
    // live in the tables above, looked up on each call.
    layoutbradesco::correspondente6(*this);
}

QString TZUDaBancoBic::numeroDoBeneficiario(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    // Other sizes would give a barcode that is not 44 digits.
    if (c.Modalidade.size() != 3)
        throw EZUDaBoleto(QStringLiteral("Modalidade \"%1\" deve ter 3 caracteres").arg(c.Modalidade));
    if (c.CodigoCedente.size() != 3)
        throw EZUDaBoleto(QStringLiteral("Código do cedente \"%1\" deve ter 3 caracteres").arg(c.CodigoCedente));
    // Eleven characters: the modality loses its first one, so "123", "456" and number "000789"
    // give "23456000789". The printed digit, the free field and the printed number all take this
    // same string and so agree.
    return c.Modalidade.mid(1, 2) + c.CodigoCedente + exato(titulo.NossoNumero, 6, "Nosso número");
}

QString TZUDaBancoBic::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    return layoutbradesco::digitoP(Modulo, titulo.Carteira + numeroDoBeneficiario(titulo));
}

QString TZUDaBancoBic::CalcularDigitoVerificadorArquivo(const TZUDaTitulo& titulo) const
{
    // The whole modality goes in here, unlike in numeroDoBeneficiario, and the number goes in as
    // it stands, so an empty one leaves the digit resting on the modality alone.
    const QString documento = cedente().Modalidade + titulo.NossoNumero;
    if (digitosDe(documento) != documento)
        throw EZUDaBoleto(QStringLiteral("Modalidade e nosso número \"%1\" devem ser dígitos").arg(documento));
    // Order matters: the standard setup and the document come before Calcular, and the remainder
    // is read after it.
    Modulo.CalculoPadrao();
    Modulo.Documento = documento;
    Modulo.Calcular();
    const int r = Modulo.ModuloFinal();
    // 11 minus the remainder, so 4 gives 7. Remainders 0 and 1 would give 11 and 10, two
    // characters each, and become 1 and 0 to keep a single digit.
    return QString::number(r == 0 || r == 10 ? 1 : r == 1 ? 0 : 11 - r);
}

QString TZUDaBancoBic::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    return layoutbradesco::campoLivre(c.Agencia(), titulo.Carteira, numeroDoBeneficiario(titulo), c.Conta());
}

QString TZUDaBancoBic::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    // With wallet 09 and the number above this reads "09/23456000789-" and the digit.
    return titulo.Carteira + QLatin1Char('/') + numeroDoBeneficiario(titulo) + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoBic::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/') + c.Conta() + QLatin1Char('-') + c.ContaDigito;
}

TZUDaTipoOcorrencia TZUDaBancoBic::CodOcorrenciaToTipo(int codOcorrencia) const
{
    return tipoRetorno(kRetorno, layoutbradesco::kRetornoCorrespondente, codOcorrencia);
}

QString TZUDaBancoBic::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    // Bic's own table is tried before the correspondent's. A type found in neither is given code
    // 1.
    const CodigoTipo* e = porTipo(kRetorno, tipo);
    if (!e)
        e = porTipo(layoutbradesco::kRetornoCorrespondente, tipo);
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

QString TZUDaBancoBic::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    // The text is found through the code, so a type without a code gets whatever text code 1 has,
    // and an empty string results when neither table lists the code.
    const int codigo = TipoOcorrenciaToCod(tipo).toInt();
    const char* t = textoDe(kTextos, codigo);
    if (!t)
        t = textoDe(layoutbradesco::kTextosCorrespondente, codigo);
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoBic::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    return layoutbradesco::motivoDaTabelaComum(tipo, codMotivo);
}

QString TZUDaBancoBic::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const
{
    bool numero = false;
    const int n = codMotivo.trimmed().toInt(&numero);
    // Text that is not a number, an empty one included, is kept untrimmed before the suffix.
    return numero ? CodMotivoRejeicaoToDescricao(tipo, n) : codMotivo + QStringLiteral(" - Outros Motivos");
}

TZUDaTipoOcorrencia TZUDaBancoBic::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(layoutbradesco::kRemessaCorrespondente, codOcorrencia);
}

QString TZUDaBancoBic::CodigoRemessa(TZUDaTipoOcorrencia tipo) const
{
    return layoutbradesco::codigoRemessaCorrespondente(tipo);
}

} // namespace kiv::finance::boleto
