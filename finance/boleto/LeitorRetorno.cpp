#include "LeitorRetorno.h"

#include "CodecCnab_p.h"
#include "EZUDaBoleto.h"
#include "RetornoCnab400_p.h"
#include "TZUDaBanco.h"
#include "TZUDaBoleto.h"

#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace kiv::finance::boleto {

using platform::Decimal;

namespace {

// A record's field as a view of the line's bytes (positions are bytes: one per character).
struct Campo {
    int inicio;
    int largura;
};

constexpr Campo campo400(std::string_view nome, bool header = false)
{
    const CnabField f = header ? campoRetorno(kHeaderRetorno400, nome) : campoRetorno(kTransacaoRetorno400, nome);
    return {f.first - 1, f.width};
}

constexpr Campo kNumeroBanco = campo400("NumeroBanco", true);
constexpr Campo kCodigoEmpresa = campo400("CodigoEmpresa", true);
constexpr Campo kDataArquivo = campo400("DataArquivo", true);
constexpr Campo kNumeroArquivo = campo400("NumeroArquivo", true);
constexpr Campo kDataCreditoHeader = campo400("DataCredito", true);
constexpr Campo kSeuNumero = campo400("SeuNumero");
constexpr Campo kOcorrencia = campo400("Ocorrencia");
constexpr Campo kDataOcorrencia = campo400("DataOcorrencia");
constexpr Campo kNumeroDocumento = campo400("NumeroDocumento");
constexpr Campo kVencimento = campo400("Vencimento");
constexpr Campo kValorDocumento = campo400("ValorDocumento");
constexpr Campo kBancoLiquidacao = campo400("BancoLiquidacao");
constexpr Campo kAgenciaLiquidacao = campo400("AgenciaLiquidacao");
constexpr Campo kValorDespesaCobranca = campo400("ValorDespesaCobranca");
constexpr Campo kValorOutrasDespesas = campo400("ValorOutrasDespesas");
constexpr Campo kValorIOF = campo400("ValorIOF");
constexpr Campo kValorAbatimento = campo400("ValorAbatimento");
constexpr Campo kValorDesconto = campo400("ValorDesconto");
constexpr Campo kValorRecebido = campo400("ValorRecebido");
constexpr Campo kValorMoraJuros = campo400("ValorMoraJuros");
constexpr Campo kValorOutrosCreditos = campo400("ValorOutrosCreditos");
constexpr Campo kDataCredito = campo400("DataCredito");
constexpr Campo kMotivos = campo400("Motivos");

// Bytes of the code page into `destino`, reusing its room: a byte outside 0x80-0x9F is its own
// character (Latin-1), so a line without those converts in one pass of the library's own.
void decodifica(const char* origem, qsizetype n, QString& destino)
{
    const auto* p = reinterpret_cast<const unsigned char*>(origem);
    std::uint64_t altos = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        altos |= w;
    }
    for (; i < n; ++i)
        altos |= p[i];
    if (!(altos & 0x8080808080808080ULL) || std::none_of(p, p + n, [](unsigned char b) { return (b & 0xE0) == 0x80; })) {
        destino = QLatin1String(origem, n);
        return;
    }
    destino.resize(n);
    auto* d = reinterpret_cast<char16_t*>(destino.data());
    for (qsizetype k = 0; k < n; ++k)
        d[k] = (p[k] >= 0x80 && p[k] <= 0x9F) ? cp1252::detalhe::kAltos[p[k] - 0x80] : char16_t(p[k]);
}

void copia(QStringView origem, QString& destino)
{
    destino.resize(origem.size());
    std::copy(origem.begin(), origem.end(), destino.begin());
}

// The numbers and dates of one line, as the whole-file reader reads them: a field's blanks on the
// right do not count, a blank field is no number, any other character but a digit is the line's fault.
class Campos {
public:
    Campos(const QString& linha, int numero) : m_p(reinterpret_cast<const char16_t*>(linha.constData())), m_numero(numero) {}

    // Its length without the blanks on the right.
    [[gnu::always_inline]] [[nodiscard]] int util(Campo c) const
    {
        int n = c.largura;
        while (n > 0 && m_p[c.inicio + n - 1] == u' ')
            --n;
        return n;
    }
    // The field with its blanks on the right trimmed, as text.
    [[nodiscard]] QString texto(Campo c) const { return QString(reinterpret_cast<const QChar*>(m_p + c.inicio), util(c)); }
    [[gnu::always_inline]] [[nodiscard]] std::optional<qint64> numero(Campo c, const char* nome) const
    {
        const int n = util(c);
        if (n == 0)
            return std::nullopt;   // blanks only
        qint64 v = 0;
        bool digitos = true;
        for (int i = 0; i < n; ++i) {
            const unsigned d = unsigned(m_p[c.inicio + i]) - unsigned(u'0');
            digitos &= d <= 9;
            v = v * 10 + qint64(d);
        }
        if (!digitos)
            naoNumerico(c, nome);
        return v;
    }
    [[nodiscard]] Decimal valor(Campo c, const char* nome) const
    {
        return Decimal::fromParts(numero(c, nome).value_or(0), 2);
    }
    // The same through the last date read in this field: a return's titles mostly share their dates.
    [[nodiscard]] QDate data(Campo c, const char* nome, UltimaData& ultima) const
    {
        const size_t tamanho = size_t(c.largura) * sizeof(char16_t);
        if (c.largura <= 8 && ultima.valida && std::memcmp(ultima.texto, m_p + c.inicio, tamanho) == 0)
            return ultima.data;
        const QDate d = data(c, nome);
        if (c.largura <= 8) {
            std::memcpy(ultima.texto, m_p + c.inicio, tamanho);
            ultima.data = d;
            ultima.valida = true;
        }
        return d;
    }
    // "ddmmyy" or "ddmmyyyy"; zeros and blanks are no date.
    [[nodiscard]] QDate data(Campo c, const char* nome) const
    {
        const auto n = numero(c, nome);
        if (!n || *n <= 0)
            return {};
        const int util = this->util(c);
        // The digits at [i, i + largura) of the trimmed field; none past its end.
        const auto parte = [this, c, util](int i, int largura) {
            int v = 0;
            for (int k = i; k < i + largura && k < util; ++k)
                v = v * 10 + (m_p[c.inicio + k] - u'0');
            return v;
        };
        const QDate d(util == 8 ? parte(4, 4) : 2000 + parte(4, 2), parte(2, 2), parte(0, 2));
        if (!d.isValid())
            throw EZUDaBoleto(QStringLiteral("Linha %1: campo %2 não é uma data: \"%3\"")
                                  .arg(m_numero)
                                  .arg(QLatin1String(nome), texto(c)));
        return d;
    }

private:
    [[noreturn]] [[gnu::cold]] [[gnu::noinline]] void naoNumerico(Campo c, const char* nome) const
    {
        throw EZUDaBoleto(QStringLiteral("Linha %1: campo %2 não numérico: \"%3\"").arg(m_numero).arg(QLatin1String(nome), texto(c)));
    }

    const char16_t* m_p;
    int m_numero;
};

[[noreturn]] void tamanhoErrado(int numero, qsizetype caracteres, int tamanho)
{
    throw EZUDaBoleto(QStringLiteral("Linha %1: %2 caracteres, o registro tem %3").arg(numero).arg(caracteres).arg(tamanho));
}

} // namespace

LinhasRetorno::LinhasRetorno(QIODevice& origem, int tamanho, bool utf8) : m_origem(origem), m_tamanho(tamanho), m_utf8(utf8) {}

bool LinhasRetorno::leLinha()
{
    // A line inside the block is read where it is; one across two blocks is gathered in m_partido.
    m_partido.resize(0);
    bool algo = false;
    for (;;) {
        if (m_pos < m_fimBloco) {
            algo = true;
            const char* inicio = m_bloco.constData() + m_pos;
            const auto* lf = static_cast<const char*>(std::memchr(inicio, '\n', size_t(m_fimBloco - m_pos)));
            const qsizetype ate = lf ? lf - inicio : m_fimBloco - m_pos;
            m_pos += ate + (lf ? 1 : 0);
            if (lf && m_partido.isEmpty()) {
                m_linha = inicio;
                m_tamanhoLinha = ate;
                return true;
            }
            m_partido.append(inicio, ate);
            if (lf)
                break;
        }
        // The file is read in blocks: the lines are cut here, not by the device.
        m_bloco.resize(64 * 1024);
        const qint64 n = m_origem.read(m_bloco.data(), m_bloco.size());
        m_pos = 0;
        m_fimBloco = n > 0 ? n : 0;
        if (n <= 0)
            break;
    }
    m_linha = m_partido.constData();
    m_tamanhoLinha = m_partido.size();
    return algo;
}

bool LinhasRetorno::proxima()
{
    int vazias = 0;
    for (;;) {
        if (!leLinha())
            return false;   // empty lines at the end are the file's end
        ++m_numero;
        if (m_tamanhoLinha > 0 && m_linha[m_tamanhoLinha - 1] == '\r')
            --m_tamanhoLinha;   // CR LF
        if (m_tamanhoLinha == 0) {
            ++vazias;
            continue;
        }
        if (vazias > 0)
            tamanhoErrado(m_numero - vazias, 0, m_tamanho);
        break;
    }
    if (m_utf8) {
        // Characters count, as in the whole file decoded.
        QString t = QString::fromUtf8(m_linha, m_tamanhoLinha);
        while (t.size() > m_tamanho && (t.endsWith(u' ') || t.endsWith(u'\r')))
            t.chop(1);
        if (t.size() > m_tamanho)
            tamanhoErrado(m_numero, t.size(), m_tamanho);
        while (t.size() < m_tamanho && t.endsWith(u'\r'))
            t.chop(1);
        m_texto = t.leftJustified(m_tamanho);
        return true;
    }
    // Blanks and CR past the record are padding; a line that lost its trailing blanks (a download, an editor)
    // reads as padded with them, a CR left at its end too.
    qsizetype n = m_tamanhoLinha;
    while (n > m_tamanho && (m_linha[n - 1] == ' ' || m_linha[n - 1] == '\r'))
        --n;
    if (n < m_tamanho)
        while (n > 0 && m_linha[n - 1] == '\r')
            --n;
    if (n == m_tamanho) {
        decodifica(m_linha, n, m_texto);
        return true;
    }
    // A line in UTF-8 has more bytes than characters: its characters are what count.
    const QByteArrayView bytes(m_linha, n);
    if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString t = utf8.decode(bytes);
        while (t.size() > m_tamanho && (t.endsWith(u' ') || t.endsWith(u'\r')))
            t.chop(1);
        if (!utf8.hasError() && t.size() <= m_tamanho) {
            m_texto = t.size() < m_tamanho ? t.leftJustified(m_tamanho) : t;
            return true;
        }
    }
    if (n > m_tamanho)
        tamanhoErrado(m_numero, n, m_tamanho);
    decodifica(m_linha, n, m_texto);
    m_texto.resize(m_tamanho, u' ');
    return true;
}

LeitorRetorno400::LeitorRetorno400(TZUDaBoleto& boleto, QIODevice& origem)
    : m_banco(boleto.Banco().BancoClass()), m_linhas(origem, 400)
{
    if (!m_linhas.proxima())
        throw EZUDaBoleto(QStringLiteral("O Arquivo de Retorno está vazio.\r\n Não há dados para processar"));
    const QString header = m_linhas.texto();
    if (!header.startsWith(QLatin1String("02RETORNO")))
        throw EZUDaBoleto(QStringLiteral("Não é um arquivo de Retorno de cobrança com layout CNAB400 válido."));
    const Campos h(header, 1);
    bool ok = false;
    const int banco = h.texto(kNumeroBanco).toInt(&ok);
    const TZUDaBanco& b = boleto.Banco();
    if (!ok || (banco != b.Numero() && unsigned(banco) != b.NumeroCorrespondente()))
        throw EZUDaBoleto(QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));
    if (banco != m_banco.DefineNumeroBancoRetorno400())
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2")
                              .arg(boleto.NomeArqRetorno, m_banco.DefineNomeBancoRetorno400()));
    m_numeroArquivo = int(h.numero(kNumeroArquivo, "NumeroArquivo").value_or(0));
    m_dataArquivo = h.data(kDataArquivo, "DataArquivo");
    m_dataCredito = h.data(kDataCreditoHeader, "DataCredito");
    if (!m_linhas.proxima())
        throw EZUDaBoleto(QStringLiteral("%1 não tem registros de detalhe").arg(boleto.NomeArqRetorno));
    // The first detail names the account; the header the beneficiary's code.
    const QString detalhe = m_linhas.texto();
    m_numeroSeguinte = m_linhas.numero();
    m_linhas.trocaTexto(m_seguinte);
    m_temSeguinte = true;
    const QString agencia = detalhe.mid(m_banco.DefinePosicaoAgenciaRetorno() - 1, m_banco.DefineTamanhoAgenciaRetorno()).trimmed();
    const QString conta = detalhe.mid(m_banco.DefinePosicaoContaRetorno() - 1, m_banco.DefineTamanhoContaRetorno()).trimmed();
    (void)m_banco.ValidarDadosRetorno(agencia, conta, QString(), false);
    const QString codigo = h.texto(kCodigoEmpresa).trimmed();
    const QString& nosso = boleto.Cedente().CodigoCedente;
    if (codigo != (nosso.size() >= 20 ? nosso.left(20) : nosso.rightJustified(20, QLatin1Char('0'))))
        throw EZUDaBoleto(QStringLiteral("Código da Empresa do arquivo inválido"));
}

bool LeitorRetorno400::proximo(TituloRetorno400& t)
{
    while (m_temSeguinte) {
        // The line is a title only when another follows it: the last one is the trailer.
        const int numero = m_numeroSeguinte;
        if (!m_linhas.proxima()) {
            m_temSeguinte = false;
            return false;
        }
        m_numeroSeguinte = m_linhas.numero();
        // The line read ahead becomes the next; the one to read now is back in the reader's buffer.
        m_linhas.trocaTexto(m_seguinte);
        const QString& texto = m_linhas.texto();
        if (!texto.startsWith(u'1'))
            continue;
        const Campos c(texto, numero);
        t.linha = numero;
        copia(QStringView(texto).mid(m_banco.DefinePosicaoCarteiraRetorno() - 1, 3), t.carteira);
        copia(QStringView(texto).mid(kSeuNumero.inicio, kSeuNumero.largura), t.seuNumero);
        t.nossoNumero = m_banco.DefineNossoNumeroRetorno(texto);
        t.ocorrencia = int(c.numero(kOcorrencia, "Ocorrencia").value_or(0));
        t.tipoOcorrencia = m_banco.CodOcorrenciaToTipo(t.ocorrencia);
        t.dataOcorrencia = c.data(kDataOcorrencia, "DataOcorrencia", m_datas[0]);
        copia(QStringView(texto).mid(kNumeroDocumento.inicio, kNumeroDocumento.largura), t.numeroDocumento);
        t.vencimento = c.data(kVencimento, "Vencimento", m_datas[1]);
        t.valorDocumento = c.valor(kValorDocumento, "ValorDocumento");
        t.bancoLiquidacao = int(c.numero(kBancoLiquidacao, "BancoLiquidacao").value_or(-1));
        copia(QStringView(texto).mid(kAgenciaLiquidacao.inicio, c.util(kAgenciaLiquidacao)), t.agenciaLiquidacao);
        t.valorDespesaCobranca = c.valor(kValorDespesaCobranca, "ValorDespesaCobranca");
        t.valorOutrasDespesas = c.valor(kValorOutrasDespesas, "ValorOutrasDespesas");
        t.valorIOF = c.valor(kValorIOF, "ValorIOF");
        t.valorAbatimento = c.valor(kValorAbatimento, "ValorAbatimento");
        t.valorDesconto = c.valor(kValorDesconto, "ValorDesconto");
        t.valorRecebido = c.valor(kValorRecebido, "ValorRecebido");
        t.valorMoraJuros = c.valor(kValorMoraJuros, "ValorMoraJuros");
        t.valorOutrosCreditos = c.valor(kValorOutrosCreditos, "ValorOutrosCreditos");
        t.dataCredito = c.data(kDataCredito, "DataCredito", m_datas[2]);
        copia(QStringView(texto).mid(kMotivos.inicio, kMotivos.largura), t.motivos);
        return true;
    }
    return false;
}

} // namespace kiv::finance::boleto
