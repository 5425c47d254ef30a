/*
 * Resets an invoice record between documents and builds the public link of an issued note.
 * LinkNFSe copies the caller's parameters, completes the empty ones from the record, picks the URL
 * template of the environment and replaces its %...% markers one after the other. The date marker
 * is handled apart, since it carries its own pattern, which formatarData expands code by code.
 * LinkNFSe changes neither the record nor the caller's parameters.
 */
#include "fiscal/nfse/TNFSe.h"

#include "fiscal/base/ZUDaFormatacao.h"

#include <QLocale>

namespace kiv::fiscal::nfse {

namespace {

// Tests the ASCII ranges directly because QChar::isLetterOrNumber would also accept accented
// letters, which this filter drops.
bool letraOuDigitoAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

QString soAlfanumericos(const QString& s)
{
    QString saida;
    for (const QChar c : s)
        if (letraOuDigitoAscii(c))
            saida += c;
    return saida;
}

// Counts how often the character at i repeats without a gap, letter case ignored: in DD/MM/YYYY it
// gives 2 at index 0 and 4 at index 6. The caller must pass an i inside the pattern, as at()
// requires.
int repeticoes(const QString& padrao, qsizetype i)
{
    const QChar c = padrao.at(i).toLower();
    int n = 1;
    while (i + n < padrao.size() && padrao.at(i + n).toLower() == c)
        ++n;
    return n;
}

// A date in the classic formatting codes, letters in either case: d dd ddd dddd ddddd, m mm mmm mmmm
// (minutes right after an hour), yy yyyy, h hh, n nn, s ss, z zzz, "/" and ":" as the separators and
// text in quotes as it stands. The time of day is taken as midnight.
QString formatarData(const QDate& data, const QString& padrao)
{
    static const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    const auto dois = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString saida;
    // Tells an m that means minutes from one that means the month. An hour code sets it, and it
    // survives colons, blanks and quoted text.
    bool depoisDeHora = false;
    for (qsizetype i = 0; i < padrao.size();) {
        const QChar c = padrao.at(i);
        const char16_t l = c.toLower().unicode();
        if (c == u'"' || c == u'\'') {
            // Without a closing quote the rest of the pattern is literal text; i then lands past
            // the end and the loop stops.
            const qsizetype fim = padrao.indexOf(c, i + 1);
            const qsizetype ate = fim < 0 ? padrao.size() : fim;
            saida += padrao.mid(i + 1, ate - i - 1);
            i = ate + 1;
            continue;
        }
        const int n = (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u'n' || l == u's' || l == u'z')
            ? repeticoes(padrao, i)
            : 1;
        switch (l) {
        case u'd':
            if (n == 1)
                saida += QString::number(data.day());
            else if (n == 2)
                saida += dois(data.day());
            else if (n == 3)
                saida += ptBR.dayName(data.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4)
                saida += ptBR.dayName(data.dayOfWeek(), QLocale::LongFormat);
            else if (n == 5)
                saida += data.toString(QStringLiteral("dd/MM/yyyy"));
            else
                saida += ptBR.toString(data, QLocale::LongFormat);
            break;
        case u'm':
            // After an hour, m and mm are minutes, so "dd/mm/yyyy hh:mm" for 5 March 2024 gives
            // "05/03/2024 00:00". Three or more letters still give the month name.
            if (depoisDeHora && n <= 2)
                saida += n == 1 ? QStringLiteral("0") : QStringLiteral("00");
            else if (n == 1)
                saida += QString::number(data.month());
            else if (n == 2)
                saida += dois(data.month());
            else if (n == 3)
                saida += ptBR.monthName(data.month(), QLocale::ShortFormat);
            else
                saida += ptBR.monthName(data.month(), QLocale::LongFormat);
            break;
        case u'y':
            // One or two letters give the last two digits, 2005 becoming 05; three or more give
            // the full year.
            saida += n <= 2 ? dois(data.year() % 100) : QString::number(data.year());
            break;
        case u'h':
        case u'n':
        case u's':
            saida += n == 1 ? QStringLiteral("0") : QStringLiteral("00");
            break;
        case u'z':
            saida += n >= 3 ? QStringLiteral("000") : QStringLiteral("0");
            break;
        default:
            saida += c;
            break;
        }
        // Other codes and separators end the hour context, so in "hh/mm" the mm is the month
        // again.
        if (l == u'h')
            depoisDeHora = true;
        else if (l != u':' && l != u' ')
            depoisDeHora = false;
        i += n;
    }
    return saida;
}

// Every occurrence, letter case counting.
void trocar(QString& texto, QLatin1StringView marcador, const QString& valor)
{
    texto.replace(marcador, valor, Qt::CaseSensitive);
}

} // namespace

void TNFSe::Clear()
{
    NomeArq.clear();
    Numero.clear();
    CodigoVerificacao.clear();
    NfseSubstituida.clear();
    NfseSubstituidora.clear();
    OutrasInformacoes.clear();
    InformacoesComplementares.clear();
    ModeloNFSe.clear();
    verAplic.clear();
    RpsSubstituido.Numero.clear();
    RpsSubstituido.Serie.clear();

    IdentificacaoRps.Tipo = TTipoRPS::trRPS;
    RpsSubstituido.Tipo = TTipoRPS::trRPS;

    DataEmissao = {};
    Competencia = {};
    ValorCredito = {};
    NfseCancelamento.DataHora = {};

    NaturezaOperacao = TnfseNaturezaOperacao::no1;
    RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retNenhum;
    OptanteSimplesNacional = TnfseSimNao::snNao;
    OptanteMEISimei = TnfseSimNao::snNao;
    IncentivadorCultural = TnfseSimNao::snNao;
    StatusRps = TStatusRPS::srNormal;
    SituacaoNfse = TStatusNFSe::snNormal;
    TipoEmissao = TTipoEmissao::teNormalNFSe;
    EmpreitadaGlobal = TEmpreitadaGlobal::EgOutros;
    Canhoto = TnfseCanhoto::tcNenhum;
    LogradouLocalPrestacaoServico = TLogradouroLocalPrestacaoServico::llpTomador;
    OptanteSN = TOptanteSN::osnNaoOptante;
    RegimeApuracaoSN = TRegimeApuracaoSN::raFederaisMunicipalpeloSN;

    // Clearing a TNFSeColecao destroys its items, so references obtained earlier from New() or
    // Items() must not be used after this.
    Servico.ItemServico.Clear();
    Servico.Deducao.Clear();
    CondicaoPagamento.Parcelas.Clear();
    Quartos.Clear();
    email.Clear();
    Despesa.Clear();
    Genericos.Clear();
}

QString TNFSe::LinkNFSe(const TLinkNFSeParam* LinkNFSeParam) const
{
    if (!LinkNFSeParam)
        return {};
    // What the caller filled wins; what it left empty comes from the record.
    TLinkNFSeParam p = *LinkNFSeParam;
    const auto completar = [](QString& valor, const QString& doRegistro) {
        if (valor.isEmpty())
            valor = doRegistro;
    };
    completar(p.CodVerificacao, CodigoVerificacao);
    completar(p.NumNFSe, Numero);
    completar(p.ChaveAcesso, ChaveAcesso);
    // Decimal comma, as the municipal sites have always been sent it; no trailing zeros.
    completar(p.ValorServico, Servico.Valores.ValorLiquidoNfse.normalized().toString(QLatin1Char(',')));
    completar(p.CNPJ, Prestador.IdentificacaoPrestador.CpfCnpj);
    completar(p.InscMun, Prestador.IdentificacaoPrestador.InscricaoMunicipal);
    completar(p.ID, infNFSe.ID);

    // An Ambiente other than 0 takes HomLinkURL. An empty template gives an empty link, since it
    // has no marker to replace.
    QString link = p.Ambiente == 0 ? p.ProLinkURL : p.HomLinkURL;
    // The closing % is part of each marker, so %CodVerif% does not match inside
    // %CodVerifSoAlfanum% and the two can be replaced in either order.
    trocar(link, QLatin1StringView("%CodVerif%"), p.CodVerificacao);
    trocar(link, QLatin1StringView("%CodVerifSoAlfanum%"), soAlfanumericos(p.CodVerificacao));
    trocar(link, QLatin1StringView("%NumeroNFSe%"), p.NumNFSe);
    trocar(link, QLatin1StringView("%ChaveAcesso%"), p.ChaveAcesso);
    trocar(link, QLatin1StringView("%ValorServico%"), p.ValorServico);
    trocar(link, QLatin1StringView("%Cnpj%"), p.CNPJ);
    trocar(link, QLatin1StringView("%CnpjComMascara%"), FormatarCNPJouCPF(p.CNPJ));
    trocar(link, QLatin1StringView("%InscMunic%"), p.InscMun);
    // Accented letters are dropped, not turned into plain ones: "São Paulo" becomes "sopaulo".
    trocar(link, QLatin1StringView("%xMunicipio%"), soAlfanumericos(p.xMunicipio).toLower());
    trocar(link, QLatin1StringView("%ID%"), p.ID);

    const QLatin1StringView data("%DataEmissao:");
    const qsizetype inicio = link.indexOf(data);
    if (inicio >= 0) {
        // The pattern lies between the colon and the next %. For %DataEmissao:yyyymmdd% the prefix
        // has 13 characters, so the token is 22 long and padrao gets the 8 in the middle. Without
        // a closing % the marker stays in the link as it is.
        const qsizetype fim = link.indexOf(u'%', inicio + data.size());
        if (fim >= 0) {
            const QString token = link.mid(inicio, fim - inicio + 1);
            QString padrao = link.mid(inicio + data.size(), fim - inicio - data.size());
            if (padrao.isEmpty())
                padrao = QStringLiteral("DD/MM/YYYY");
            // An empty date is day zero of the calendar the stored dates count from.
            const QDate dia = DataEmissao.isValid() ? DataEmissao.date() : QDate(1899, 12, 30);
            link.replace(token, formatarData(dia, padrao), Qt::CaseSensitive);
        }
    }
    return link;
}

} // namespace kiv::fiscal::nfse
