/*
 * Fills and checks one boleto title, asking the owning boleto's bank for sizes and accepted codes,
 * and holds the working-day and cent-rounding arithmetic the title uses. The checked setters test
 * a value before they store it, so a raised error leaves the title as it was. The wallet feeds the
 * size limit of the bank's number, so it has to be set before that number. Protest and
 * negativation share one path: a setter clears the half that must be derived, and recalcular
 * rebuilds it from the due date.
 */
#include "TZUDaTitulo.h"
#include "EZUDaBoleto.h"
#include "TZUDaBoleto.h"
#include "TZUDaBoletoFCClass.h"

#include "payments/pix/TZUDaBRCode.h"
#include "platform/text/Digits.h"

namespace kiv::finance::boleto {

namespace {

// Qt numbers Monday 1 to Sunday 7 and gives 0 for an invalid date, so an invalid date counts as a
// working day here; that ends the skipping loop in somarDiasUteis.
bool diaUtil(const QDate& d) { return d.dayOfWeek() <= 5; }

} // namespace

QDate primeiroDiaUtil(const QDate& data)
{
    QDate d = data;
    while (d.isValid() && !diaUtil(d))
        d = d.addDays(1);
    return d;
}

// Steps one day at a time in the direction of the sign and skips weekends after each step: Friday
// plus 1 is Monday, Monday minus 1 is Friday. Zero days still moves a Saturday or Sunday on to
// Monday.
QDate somarDiasUteis(const QDate& data, int dias)
{
    if (dias == 0)
        return primeiroDiaUtil(data);
    const int passo = dias > 0 ? 1 : -1;
    QDate d = data;
    for (int i = 0; i != dias; i += passo) {
        d = d.addDays(passo);
        while (!diaUtil(d))
            d = d.addDays(passo);
    }
    return d;
}

// Leaves out the start day and includes the end day, so Friday to the next Monday is 1. This
// mirrors somarDiasUteis for positive counts, which lets recalcular turn days into a date and back
// unchanged.
int diasUteisEntre(const QDate& depois, const QDate& antes)
{
    if (!antes.isValid() || !depois.isValid() || depois <= antes)
        return 0;
    int n = 0;
    for (QDate d = antes.addDays(1); d <= depois; d = d.addDays(1))
        n += diaUtil(d) ? 1 : 0;
    return n;
}

Currency arredondarABNT(const Currency& valor)
{
    using platform::Decimal;
    using platform::RoundingMode;
    // Whole cents have nothing to round (a return file's values all are).
    if (valor.scale() <= 2)
        return valor.rescaled(2);
    // The sign is taken off first and put back at the end, so -0.135 rounds to -0.14 just as 0.135
    // rounds to 0.14.
    const bool negativo = valor < Decimal(0);
    const Decimal v = (negativo ? -valor : valor).round(9, RoundingMode::HalfEven);
    const Decimal base = v.truncate(2);
    const Decimal resto = (v - base) * Decimal(100); // the dropped part, in cents
    static const Decimal meio = Decimal::parse(u"0.5");
    static const Decimal tolerancia = Decimal::parse(u"0.00001");
    static const Decimal centavo = Decimal::parse(u"0.01");
    Decimal r = base;
    if (resto > meio + tolerancia) {
        // A remainder from 0.5 up to 0.50001 of a cent counts as a tie and falls to the parity
        // test below. 0.125 keeps 12 cents, which is even; 0.135 has 13, odd, and goes up to 0.14.
        r = base + centavo;
    } else if (resto >= meio) {
        const Decimal centavos = base * Decimal(100);
        const bool par = (centavos - (centavos / Decimal(2)).truncate(0) * Decimal(2)) == Decimal(0);
        if (!par)
            r = base + centavo;
    }
    r = r.rescaled(2);
    return negativo ? -r : r;
}

// The owner is kept as a plain pointer and must outlive the title. Its bank and beneficiary values
// are copied once here, so they should be set before the title is created.
TZUDaTitulo::TZUDaTitulo(TZUDaBoleto* owner)
    : DataProcessamento(owner ? owner->HoraProcessamento() : QDateTime::currentDateTime()), m_boleto(owner)
{
    if (!m_boleto)
        return;
    LocalPagamento = m_boleto->Banco().LocalPagamento();
    CaracTitulo = m_boleto->Cedente().CaracTitulo;
    CarteiraEnvio = m_boleto->Cedente().ResponEmissao == TZUDaResponEmissao::tbCliEmite
                        ? TZUDaCarteiraEnvio::tceCedente
                        : TZUDaCarteiraEnvio::tceBanco;
}

void TZUDaBoletoPIXQRCode::PIXQRCodeDinamico(const QString& AURL, const QString& ATXID, const TZUDaTitulo& ATitulo)
{
    if (AURL.isEmpty() || ATXID.isEmpty())
        throw EZUDaBoleto(QStringLiteral("URL e TXID é obrigatório!"));
    payments::pix::TZUDaPIXQRCodeDinamico qr;
    qr.SetIgnoreErrors(true);
    if (const TZUDaBoleto* b = ATitulo.ZUDaBoleto()) {
        const TZUDaCedente& c = b->Cedente();
        qr.SetMerchantName(c.Nome);
        qr.SetMerchantCity(c.Cidade);
        const QString cep = c.CEP.trimmed();
        // A short postal code is filled with zeros on the left, so "1234567" becomes "01234567".
        qr.SetPostalCode(cep.size() >= 8 ? cep.left(8) : cep.rightJustified(8, QLatin1Char('0')));
    }
    qr.SetURL(AURL);
    url = AURL;
    txId = ATXID;
    emv = qr.AsString();
}

int TZUDaTitulo::tamanhoMaximoNossoNumero(const QString& nossoNumero) const
{
    if (!m_boleto)
        return 0;
    // The limit depends on the current wallet and agreement as well as on the number itself.
    return m_boleto->Banco().BancoClass().CalcularTamMaximoNossoNumero(Carteira, nossoNumero,
                                                                        m_boleto->Cedente().Convenio);
}

void TZUDaTitulo::setNossoNumero(const QString& valor)
{
    QString digitos = platform::digitsOf(valor);
    const int tamanho = tamanhoMaximoNossoNumero(digitos);
    // Without an owner the limit is 0, so any digit at all is refused.
    if (digitos.size() > tamanho)
        throw EZUDaBoleto(QStringLiteral("Tamanho Máximo do Nosso Número é: %1").arg(tamanho));
    NossoNumero = digitos.rightJustified(tamanho, QLatin1Char('0'));
}

QString TZUDaTitulo::GetNossoNumero()
{
    const int tamanho = tamanhoMaximoNossoNumero(NossoNumero);
    const QString& devolvido = RetornoWeb.DadosRet.TituloRet.NossoNumero;
    // Zero counts as "not numbered yet", either as a single "0" or as zeros over the full size,
    // which is what setNossoNumero stores for an empty value.
    if ((NossoNumero == QLatin1String("0") || NossoNumero == QString(tamanho, QLatin1Char('0'))) && !devolvido.isEmpty())
        NossoNumero = devolvido;
    return NossoNumero;
}

const TZUDaBoletoPIXQRCode& TZUDaTitulo::GetQrCode()
{
    // The payload alone decides: when it is empty, the address and transaction id are replaced
    // too, so the three come from the same source.
    if (QrCode.emv.isEmpty()) {
        const auto& ret = RetornoWeb.DadosRet.TituloRet;
        QrCode.emv = ret.EMV;
        QrCode.url = ret.UrlPix;
        QrCode.txId = ret.TxId;
    }
    return QrCode;
}

TZUDaBoletoPIXQRCode TZUDaTitulo::QrCodeEfetivo() const
{
    if (!QrCode.emv.isEmpty())
        return QrCode;
    const auto& ret = RetornoWeb.DadosRet.TituloRet;
    TZUDaBoletoPIXQRCode qr;
    qr.emv = ret.EMV;
    qr.url = ret.UrlPix;
    qr.txId = ret.TxId;
    return qr;
}

void TZUDaTitulo::setCarteira(const QString& valor)
{
    if (valor == Carteira)
        return;
    bool ok = false;
    const qlonglong n = valor.trimmed().toLongLong(&ok);
    if (ok && n >= 1 && m_boleto) {
        const int tamanho = m_boleto->Banco().TamanhoCarteira();
        // With a wallet size of 2, "9" becomes "09" and "123" becomes "12". Text, zero or a title
        // without an owner falls through and is stored as given.
        Carteira = QString::number(n).rightJustified(tamanho, QLatin1Char('0')).left(tamanho);
        return;
    }
    Carteira = valor;
}

void TZUDaTitulo::setCodigoMora(const QString& valor)
{
    if (valor == CodigoMora)
        return;
    const QString aceitos = m_boleto ? m_boleto->Banco().CodigosMoraAceitos() : QString();
    // The accepted codes are one string searched for the value. Every string contains the empty
    // one, so an empty code has to be refused separately.
    if (valor.isEmpty() || !aceitos.contains(valor))
        throw EZUDaBoleto(QStringLiteral("Código de Mora/Juros informado não é permitido para este banco!"));
    CodigoMora = valor;
}

void TZUDaTitulo::setCodigoGeracao(const QString& valor)
{
    if (valor == CodigoGeracao)
        return;
    if (valor.size() == 3 && m_boleto && m_boleto->Cedente().ResponEmissao == TZUDaResponEmissao::tbBancoEmite) {
        CodigoGeracao = valor;
        return;
    }
    const QString aceitos = m_boleto ? m_boleto->Banco().CodigosGeracaoAceitos() : QString();
    if (valor.isEmpty() || !aceitos.contains(valor))
        throw EZUDaBoleto(QStringLiteral("Código de Geração Inválido!"));
    CodigoGeracao = valor;
}

bool TZUDaTitulo::impressoraDeCarne() const
{
    return m_boleto && m_boleto->ZUDaBoletoFC() && m_boleto->ZUDaBoletoFC()->LayOut == TZUDaBolLayOut::lCarne;
}

void TZUDaTitulo::setParcela(int valor)
{
    // Both counters start at 1, so on a carnê the total must be raised before the instalment: for
    // 3 of 12, set 12 first.
    if (impressoraDeCarne() && valor > m_totalParcelas)
        throw EZUDaBoleto(QStringLiteral("Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê"));
    m_parcela = valor;
}

void TZUDaTitulo::setTotalParcelas(int valor)
{
    if (impressoraDeCarne() && valor < m_parcela)
        throw EZUDaBoleto(QStringLiteral("Numero da Parcela Atual deve ser menor ou igual o Total de Parcelas do Carnê"));
    m_totalParcelas = valor;
}

void TZUDaTitulo::setVencimento(const QDate& data)
{
    if (data == m_vencimento)
        return;
    m_vencimento = data;
    // Days given before the due date was known get their date here.
    recalcular(m_protesto);
    recalcular(m_negativacao);
}

void TZUDaTitulo::setValorDocumento(const Currency& valor) { m_valorDocumento = arredondarABNT(valor); }

void TZUDaTitulo::setData(Prazo& prazo, const QDate& data)
{
    if (data == prazo.data)
        return;
    prazo.data = prazo.tipo == TZUDaTipoDiasIntrucao::diUteis ? primeiroDiaUtil(data) : data;
    // Old days are dropped so that a null date clears the deadline; otherwise recalcular would
    // build a date from them again.
    prazo.dias = 0;
    recalcular(prazo);
}

void TZUDaTitulo::setDias(Prazo& prazo, int dias)
{
    if (dias == prazo.dias)
        return;
    prazo.dias = dias;
    // With the date cleared, recalcular derives it from the new days; zero days leaves no date.
    prazo.data = QDate();
    recalcular(prazo);
}

void TZUDaTitulo::setTipo(Prazo& prazo, TZUDaTipoDiasIntrucao tipo)
{
    if (tipo == prazo.tipo)
        return;
    prazo.tipo = tipo;
    // The day count is kept and the date moves: 3 days after a Friday is Monday in calendar days,
    // Wednesday in working days. A deadline with no days keeps its date.
    if (prazo.dias > 0)
        prazo.data = QDate();
    recalcular(prazo);
}

void TZUDaTitulo::recalcular(Prazo& prazo) const
{
    if (!m_vencimento.isValid())
        return;
    const bool uteis = prazo.tipo == TZUDaTipoDiasIntrucao::diUteis;
    // A valid date takes precedence and its days are recounted; days produce a date only when
    // there is none.
    if (!prazo.data.isValid() && prazo.dias > 0)
        prazo.data = uteis ? somarDiasUteis(m_vencimento, prazo.dias) : m_vencimento.addDays(prazo.dias);
    if (prazo.data.isValid())
        prazo.dias = uteis ? diasUteisEntre(prazo.data, m_vencimento)
                           : int(std::abs(prazo.data.daysTo(m_vencimento)));
}

} // namespace kiv::finance::boleto
