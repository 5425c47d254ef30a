/*
 * Sets up bank 218 and supplies its number, barcode, file name and code-translation rules.
 * nossoNumero validates a title's number, which then feeds the check digit; number and digit make
 * the printed field, and that field goes into the barcode, so a change to one step moves the later
 * ones. The digit calculation works in the inherited Modulo, even from const methods.
 * LayoutVersaoArquivo, set at construction, decides the digit for low remainders.
 */
#include "TZUDaBancoBS2.h"

#include "TipoDocumentoCnab_p.h"

#include "TZUDaBancoInterTabelas_p.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBanco.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// A return code outside these six becomes toTipoOcorrenciaNenhum, so a further code needs a row
// here before the return reader can classify it.
constexpr CodigoTipo kTipo[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {6, O::toRetornoLiquidado},
    {9, O::toRetornoBaixaManualConfirmada}, {10, O::toRetornoBaixaAutomatica}, {99, O::toRetornoInstrucaoRejeitada},
};

} // namespace

TZUDaBancoBS2::TZUDaBancoBS2(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 6;
    Nome = QStringLiteral("Banco Bs2");
    Numero = 218;
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 8;
    TamanhoCarteira = 2;
    CodigosMoraAceitos = QStringLiteral("012");
    LayoutVersaoArquivo = 1;
}

QString TZUDaBancoBS2::GetLocalPagamento() const { return QStringLiteral("Pagável em qualquer banco, mesmo após vencimento"); }

QString TZUDaBancoBS2::nossoNumero(const TZUDaTitulo& titulo) const
{
    const QString n = titulo.NossoNumero.trimmed();
    // Comparing the text with its own digits refuses a letter or an inner space instead of
    // dropping it, which would turn the number into another one.
    if (digitosDe(n) != n)
        throw EZUDaBoleto(QStringLiteral("Nosso número \"%1\" deve ser numérico").arg(titulo.NossoNumero));
    return exato(n, TamanhoMaximoNossoNum, "Nosso número");
}

QString TZUDaBancoBS2::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    // Modulo is shared and may hold the settings of an earlier calculation, so it is reset before
    // the document is set.
    Modulo.CalculoPadrao();
    Modulo.Documento = nossoNumero(titulo);
    Modulo.Calcular();
    // Remainders 0 and 1 would give 11 and 10, too long for one digit, so they get a fixed one; a
    // remainder of 4 gives 11 - 4 = 7.
    if (Modulo.ModuloFinal() <= 1)
        return LayoutVersaoArquivo < 6 ? QStringLiteral("1") : QStringLiteral("0");
    return QString::number(11 - Modulo.ModuloFinal());
}

QString TZUDaBancoBS2::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    // The first of the 11 digits is left out here but still counts in the check digit: 00000001234
    // becomes 0000001234 plus the digit, 11 characters again.
    return nossoNumero(titulo).mid(1, 10) + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoBS2::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + QLatin1Char('/') + c.CodigoCedente;
}

QString TZUDaBancoBS2::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const QString codigo = cedente().CodigoCedente.trimmed();
    if (digitosDe(codigo) != codigo)
        throw EZUDaBoleto(QStringLiteral("Código do beneficiário \"%1\" deve ser numérico").arg(codigo));
    // The parts add up to 3 + 10 + 11 + 1 = 25, the length of a barcode's free field.
    return QStringLiteral("001") + exato(codigo, 10, "Código do beneficiário") + MontarCampoNossoNumero(titulo) + QLatin1Char('8');
}

QString TZUDaBancoBS2::NomeArquivoRemessaDaSequencia(int n) const
{
    // The name has two places for the sequence: 7 gives _07, while 100 gives an empty name.
    if (n < 0 || n > 99)
        return {};
    const TZUDaBoleto& b = boleto();
    return b.DirArqRemessa + QStringLiteral("/BS2_REM_") + b.Relogio().date().toString(QStringLiteral("ddMMyyyy"))
        + QLatin1Char('_') + QString::number(n).rightJustified(2, QLatin1Char('0')) + QStringLiteral(".rem");
}

TZUDaTipoOcorrencia TZUDaBancoBS2::CodOcorrenciaToTipo(int codOcorrencia) const
{
    const CodigoTipo* e = porCodigo(kTipo, codOcorrencia);
    return e ? e->tipo : O::toTipoOcorrenciaNenhum;
}

QString TZUDaBancoBS2::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const { return inter::codigoRetorno(tipo, true); }
QString TZUDaBancoBS2::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const { return inter::descricao(tipo, true); }
TZUDaTipoOcorrencia TZUDaBancoBS2::CodOcorrenciaToTipoRemessa(int codOcorrencia) const { return inter::tipoRemessa(codOcorrencia); }

QString TZUDaBancoBS2::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    return inter::motivo(tipo, codMotivo);
}

QString TZUDaBancoBS2::EspecieDocToCodigo(const QString& especie)
{
    static constexpr cnab::EspecieCodigo kEspecies[] = {{"DM", "0"}, {"DS", "6"}};
    return cnab::codigoDaEspecie(kEspecies, especie, cnab::Sigla::QualquerCaixa, {.codigo = "9"});
}

QString TZUDaBancoBS2::CodigoToEspecieDoc(const QString& codigo)
{
    const qlonglong n = platform::longOrZero(codigo);
    return n == 0 ? QStringLiteral("DM") : n == 1 ? QStringLiteral("DS") : QStringLiteral("OUT");
}

QString TZUDaBancoBS2::GerarRegistroHeader240(int)
{
    throw EZUDaBoleto(QStringLiteral("Não permitido para o layout deste banco."));
}

void TZUDaBancoBS2::LerRetorno240(const QStringList&)
{
    throw EZUDaBoleto(QStringLiteral("Não permitido para o layout deste banco."));
}

} // namespace kiv::finance::boleto
