#include "TZUDaBancoSicredi.h"

#include "EZUDaBoleto.h"
#include "TZUDaBanco.h"
#include "TZUDaBoleto.h"

#include <QFileInfo>

namespace kiv::finance {

namespace {

QString esquerda(const QString& v, int n, QChar c = QLatin1Char('0'))
{
    return v.size() >= n ? v.left(n) : v.rightJustified(n, c);
}

QString digitosDe(const QString& texto)
{
    QString r;
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            r += c;
    return r;
}

} // namespace

TZUDaBancoSicredi::TZUDaBancoSicredi(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 10;
    Nome = QStringLiteral("Sicredi");
    Numero = 748;
    TamanhoMaximoNossoNum = 5;
    TamanhoAgencia = 4;
    TamanhoConta = 5;
    TamanhoCarteira = 1;
    CodigosMoraAceitos = QStringLiteral("ABC0123");
    CodigosGeracaoAceitos = QStringLiteral("023456789");
    LayoutVersaoArquivo = 81;
    LayoutVersaoLote = 40;
}

QString TZUDaBancoSicredi::GetLocalPagamento() const
{
    return QStringLiteral("Pagável preferencialmente nas cooperativas de crédito do %1").arg(Nome);
}

QString TZUDaBancoSicredi::DefinePosto(const TZUDaCedente& cedente) const
{
    for (const QChar c : cedente.AgenciaDigito)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            return QStringLiteral("00");
    return cedente.AgenciaDigito;
}

QString TZUDaBancoSicredi::prefixo(const TZUDaTitulo& titulo) const
{
    if (cedente().ResponEmissao == TZUDaResponEmissao::tbBancoEmite && titulo.CodigoGeracao.size() == 3)
        return titulo.CodigoGeracao;
    return titulo.DataDocumento.toString(QStringLiteral("yy")) + titulo.CodigoGeracao;
}

QString TZUDaBancoSicredi::sequencia(const TZUDaTitulo& titulo) const
{
    // The title's setter pads the number to five; pad here as well so the digit text is always whole.
    return esquerda(titulo.NossoNumero.right(5), 5);
}

QString TZUDaBancoSicredi::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    Modulo.CalculoPadrao();
    Modulo.Documento = c.Agencia() + esquerda(digitosDe(DefinePosto(c)), 2) + esquerda(c.CodigoCedente, 5)
        + prefixo(titulo) + sequencia(titulo);
    Modulo.Calcular();
    const int d = Modulo.DigitoFinal();
    return d > 9 ? QStringLiteral("0") : QString::number(d);
}

QString TZUDaBancoSicredi::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    const QString nn = titulo.NossoNumero.trimmed();
    if (cedente().ResponEmissao == TZUDaResponEmissao::tbBancoEmite && (nn.isEmpty() || nn == QLatin1String("00000")))
        return {};
    const QString p = prefixo(titulo);
    return p.left(2) + QLatin1Char('/') + p.mid(2) + sequencia(titulo) + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoSicredi::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + QLatin1Char('.') + esquerda(digitosDe(c.AgenciaDigito), 2) + QLatin1Char('.')
        + esquerda(c.CodigoCedente, 5);
}

QString TZUDaBancoSicredi::MontarCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    const QString modalidade = c.Modalidade.trimmed();
    QString livre = (modalidade.isEmpty() ? QStringLiteral("1") : modalidade.left(1)) + QLatin1Char('1')
        + digitosDe(MontarCampoNossoNumero(titulo)) + esquerda(digitosDe(c.Agencia()), 4)
        + esquerda(digitosDe(DefinePosto(c)), 2) + esquerda(digitosDe(c.CodigoCedente), 5) + QStringLiteral("10");
    Modulo.CalculoPadrao();
    Modulo.MultiplicadorFinal = 9;
    Modulo.Documento = livre;
    Modulo.Calcular();
    livre += QString::number(Modulo.DigitoFinal());
    const auto centavos = (titulo.ValorDocumento() * platform::Decimal(100)).round(0, platform::RoundingMode::HalfEven);
    const QString codigo = QStringLiteral("7489") + CalcularFatorVencimento(titulo.Vencimento())
        + esquerda(centavos.toString(), 10) + livre;
    return codigo.left(4) + CalcularDigitoCodigoBarras(codigo) + codigo.mid(4);
}

QString TZUDaBancoSicredi::TipoDescontoToString(TZUDaTipoDesconto value) const
{
    if (layoutRemessa() == TZUDaLayoutRemessa::c240)
        return TZUDaBancoClass::TipoDescontoToString(value);
    switch (value) {
    case TZUDaTipoDesconto::tdPercentualAteDataInformada:
    case TZUDaTipoDesconto::tdPercentualSobreValorNominalDiaCorrido:
    case TZUDaTipoDesconto::tdPercentualSobreValorNominalDiaUtil: return QStringLiteral("B");
    default: return QStringLiteral("A");
    }
}

QString TZUDaBancoSicredi::DefineTipoMulta(const TZUDaTitulo& titulo) const
{
    return titulo.PercentualMulta > 0 && titulo.MultaValorFixo ? QStringLiteral("A") : QStringLiteral("B");
}

QString TZUDaBancoSicredi::DefineTipoJuros(const TZUDaTitulo& titulo) const
{
    const QString& c = titulo.CodigoMora;
    QString candidato = c;
    if (!c.isEmpty() && QStringLiteral("12").contains(c))
        candidato = QChar(64 + c.toInt());
    if (!candidato.isEmpty() && QStringLiteral("AB").contains(candidato))
        return candidato;
    switch (titulo.CodigoMoraJuros) {
    case TZUDaCodigoJuros::cjTaxaMensal: return QStringLiteral("C");
    case TZUDaCodigoJuros::cjTaxaDiaria: return QStringLiteral("B");
    default: return QStringLiteral("A");
    }
}

double TZUDaBancoSicredi::CalcularJurosDia(const TZUDaTitulo& titulo) const
{
    switch (titulo.CodigoMoraJuros) {
    case TZUDaCodigoJuros::cjTaxaMensal:
    case TZUDaCodigoJuros::cjValorMensal: return titulo.ValorMoraJuros / 30;
    case TZUDaCodigoJuros::cjIsento: return 0;
    default: return titulo.ValorMoraJuros;
    }
}

double TZUDaBancoSicredi::CalcularValorMulta(const TZUDaTitulo& titulo) const
{
    if (titulo.MultaValorFixo)
        return titulo.PercentualMulta;
    return titulo.PercentualMulta / 100 * titulo.ValorDocumento().toDouble();
}

double TZUDaBancoSicredi::CalcularPercentualMulta(const TZUDaTitulo& titulo) const
{
    if (!titulo.MultaValorFixo)
        return titulo.PercentualMulta;
    const double valor = titulo.ValorDocumento().toDouble();
    return valor > 0 ? titulo.PercentualMulta / valor * 100 : 0;
}

QString TZUDaBancoSicredi::DefineDataDesconto(const TZUDaTitulo& titulo, const QString& formato) const
{
    const bool ateData = titulo.TipoDesconto == TZUDaTipoDesconto::tdValorFixoAteDataInformada
        || titulo.TipoDesconto == TZUDaTipoDesconto::tdPercentualAteDataInformada;
    if (titulo.ValorDesconto > platform::Decimal(0) && titulo.DataDesconto.isValid() && ateData)
        return titulo.DataDesconto.toString(QString(formato).replace(QLatin1Char('m'), QLatin1Char('M')));
    return QString(formato.size(), QLatin1Char('0'));
}

QString TZUDaBancoSicredi::DefineNossoNumeroRetorno(const QString& linha) const
{
    const int tamanho = boleto().LerNossoNumeroCompleto ? TamanhoMaximoNossoNum : TamanhoMaximoNossoNum - 1;
    return linha.mid(DefinePosicaoNossoNumeroRetorno() - 1, std::max(tamanho, 0));
}

QString TZUDaBancoSicredi::CalcularNomeArquivoRemessa() const
{
    const TZUDaBoleto& b = boleto();
    if (!b.NomeArqRemessa.isEmpty())
        return b.DirArqRemessa + QLatin1Char('/') + b.NomeArqRemessa;
    const QDate hoje = b.Relogio().date();
    static const char kMeses[] = "123456789OND";
    const QString base = b.DirArqRemessa + QLatin1Char('/') + esquerda(b.Cedente().CodigoCedente.left(5), 5)
        + QLatin1Char(kMeses[hoje.month() - 1]) + hoje.toString(QStringLiteral("dd"));
    QString nome = base + QStringLiteral(".crm");
    // Three characters of extension give 999 more names; past them the day is full.
    for (int n = 1; QFileInfo::exists(nome); ++n) {
        if (n > 999)
            throw EZUDaBoleto(QStringLiteral("Todos os nomes de arquivo de remessa do dia já existem em %1").arg(b.DirArqRemessa));
        nome = base + (n <= 9 ? QStringLiteral(".rm") : n <= 99 ? QStringLiteral(".m") : QStringLiteral(".")) + QString::number(n);
    }
    return nome;
}

} // namespace kiv::finance
