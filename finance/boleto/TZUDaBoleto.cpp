#include "TZUDaBoleto.h"

#include "fiscal/base/EZUDaException.h"
#include "TZUDaBoletoFCClass.h"

#include "CnabRecord.h"
#include "CodecCnab_p.h"
#include "EZUDaBoleto.h"
#include "LeitorRetorno.h"
#include "fiscal/base/DFeTexto.h"
#include "platform/ini/LocalTextFile.h"
#include "platform/text/Numbers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cstring>
#include <optional>

namespace kiv::finance::boleto {

TZUDaBoleto::TZUDaBoleto()
    : m_banco(this)
    , m_cedente(this)
{
}

void TZUDaBoleto::ChecarDadosObrigatorios() const
{
    const TZUDaBancoClass& layout = m_banco.BancoClass();
    layout.EhObrigatorioNomeBeneficiario();
    layout.EhObrigatorioConta();
    layout.EhObrigatorioContaDV();
    layout.EhObrigatorioAgencia();
    layout.EhObrigatorioAgenciaDV();
}

namespace {

QString identificacao(const TZUDaTitulo& t, int indice)
{
    QString texto = QStringLiteral("Título %1").arg(indice + 1);
    QStringList partes;
    if (!t.NumeroDocumento.trimmed().isEmpty())
        partes << QStringLiteral("documento %1").arg(t.NumeroDocumento.trimmed());
    if (!t.NossoNumero.isEmpty())
        partes << QStringLiteral("nosso número %1").arg(t.NossoNumero);
    if (!partes.isEmpty())
        texto += QStringLiteral(" (%1)").arg(partes.join(QStringLiteral(", ")));
    return texto;
}

// The numbers a bank reads to know the file is whole: a 400 record has its line number at 395-400
// (a detail extended past 400 too);
// a 240 detail segment counts from 1 in its batch and the trailers count the records.
void conferirNumeracao(const QStringList& linhas, bool c240)
{
    auto falha = [](int linha, const QString& o_que) {
        throw EZUDaBoleto(QStringLiteral("A remessa gerada está inconsistente na linha %1: %2").arg(linha).arg(o_que));
    };
    if (!c240) {
        // The number sits at 395-400 also in a detail with a tail after the 400 positions.
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].mid(394, 6) != QString::number(i + 1).rightJustified(6, QLatin1Char('0')))
                falha(i + 1, QStringLiteral("o registro tem o número %1").arg(linhas[i].mid(394, 6)));
        return;
    }
    const int n = int(linhas.size());
    if (n < 4)
        return;
    int esperado = 0;
    // Segments are found by their record type, so a layout without a file header is counted too.
    for (int i = 0; i < n; ++i) {
        if (linhas[i].size() < 13 || linhas[i].at(7) != u'3')
            continue;
        const QString numero = linhas[i].mid(8, 5);
        if (numero != QString::number(++esperado).rightJustified(5, QLatin1Char('0')))
            falha(i + 1, QStringLiteral("o segmento tem o número %1, esperado %2").arg(numero).arg(esperado));
    }
    if (linhas[n - 2].at(7) == u'5' && linhas[n - 2].mid(17, 6) != QString::number(n - 2).rightJustified(6, QLatin1Char('0')))
        falha(n - 1, QStringLiteral("o trailer do lote conta %1 registros, o lote tem %2").arg(linhas[n - 2].mid(17, 6)).arg(n - 2));
    if (linhas[n - 1].at(7) == u'9' && linhas[n - 1].mid(23, 6) != QString::number(n).rightJustified(6, QLatin1Char('0')))
        falha(n, QStringLiteral("o trailer do arquivo conta %1 registros, o arquivo tem %2").arg(linhas[n - 1].mid(23, 6)).arg(n));
}

} // namespace

QString TZUDaBoleto::GerarRemessa(int numeroRemessa, const AntesDoNomeRemessa& antesDoNome)
{
    if (m_titulos.Count() == 0)
        throw EZUDaBoleto(QStringLiteral("Lista de Boletos está vazia"));
    ChecarDadosObrigatorios();
    if (!QDir(DirArqRemessa).exists() && !QDir().mkpath(DirArqRemessa))
        throw EZUDaBoleto(QStringLiteral("Diretório inválido:\r\n%1").arg(DirArqRemessa));
    if (m_banco.Numero() == 77) {
        NumeroArquivo = numeroRemessa;
        NomeArqRemessa.clear();
    }
    const QByteArray bytes = montarRemessa(numeroRemessa);
    // Written under no name, then named once the caller has saved what stands for it: a failed write or a kill
    // leaves no file, not even an empty one.
    struct NomeTomado {};
    const auto gravar = [&](const QString& nome) {
        try {
            platform::writeRecordFile(nome, bytes, [&] {
                if (antesDoNome && !antesDoNome(nome, bytes))
                    throw NomeTomado{};
            });
        } catch (const platform::IniError& e) {
            throw EZUDaBoleto(QStringLiteral("Não foi possível gravar %1\r\n%2").arg(nome, e.message()));
        }
    };
    if (!NomeArqRemessa.isEmpty()) {
        // A name the caller chose is the caller's: it is written over.
        const QString nome = DirArqRemessa + QLatin1Char('/') + NomeArqRemessa;
        try {
            gravar(nome);
        } catch (const NomeTomado&) {
            throw EZUDaBoleto(QStringLiteral("O arquivo de remessa %1 já foi gerado").arg(nome));
        }
        return nome;
    }
    // A drawn name is one no file has, nor the caller's records.
    const TZUDaBancoClass& layout = m_banco.BancoClass();
    for (int n = 0;; ++n) {
        const QString nome = layout.NomeArquivoRemessaDaSequencia(n);
        if (nome.isEmpty())
            break;
        if (QFileInfo::exists(nome))
            continue;
        try {
            gravar(nome);
        } catch (const NomeTomado&) {
            continue;
        }
        return nome;
    }
    throw EZUDaBoleto(QStringLiteral("Todos os nomes de arquivo de remessa do dia já existem em %1").arg(DirArqRemessa));
}

QString TZUDaBoleto::GerarRemessaStream(int numeroRemessa, QIODevice& destino)
{
    if (m_titulos.Count() == 0)
        throw EZUDaBoleto(QStringLiteral("Lista de Boletos está vazia"));
    ChecarDadosObrigatorios();
    if (m_banco.Numero() == 77) {
        NumeroArquivo = numeroRemessa;
        NomeArqRemessa.clear();
    }
    const QString nome = NomeArqRemessa.isEmpty() ? m_banco.BancoClass().CalcularNomeArquivoRemessa()
                                                  : DirArqRemessa + QLatin1Char('/') + NomeArqRemessa;
    const QByteArray bytes = montarRemessa(numeroRemessa);
    if (destino.write(bytes) != bytes.size())
        throw EZUDaBoleto(QStringLiteral("Não foi possível gravar a remessa"));
    return nome;
}

QByteArray TZUDaBoleto::montarRemessa(int numeroRemessa)
{
    TZUDaBancoClass& layout = m_banco.BancoClass();
    const bool c240 = LayoutRemessa == TZUDaLayoutRemessa::c240;
    QStringList linhas;
    QList<int> dono; // the title each line belongs to, -1 for headers and trailers
    const auto anotar = [&](int indice) {
        while (dono.size() < linhas.size())
            dono << indice;
    };
    layout.IniciarRemessa();
    if (c240)
        linhas << cnabFileLines(layout.GerarRegistroHeader240(numeroRemessa));
    else
        layout.GerarRegistroHeader400(numeroRemessa, linhas);
    anotar(-1);
    for (int i = 0; i < m_titulos.Count(); ++i) {
        const TZUDaTitulo& t = m_titulos.Objects(i);
        try {
            if (c240)
                linhas << cnabFileLines(layout.GerarRegistroTransacao240(t));
            else
                layout.GerarRegistroTransacao400(t, linhas);
        } catch (const EZUDaBoleto& e) {
            throw EZUDaBoleto(QStringLiteral("%1: %2").arg(identificacao(t, i), e.message()));
        }
        anotar(i);
    }
    if (c240)
        linhas << cnabFileLines(layout.GerarRegistroTrailler240(linhas));
    else
        layout.GerarRegistroTrailler400(linhas);
    anotar(-1);

    // Each record exactly its layout's length, counted in the bytes the bank receives.
    QByteArray bytes;
    for (int i = 0; i < linhas.size(); ++i) {
        QString linha = linhas[i];
        linha = RemoveAcentosArqRemessa ? fiscal::RemoverAcentos(linha) : cp1252::decodificar(cp1252::codificar(linha));
        linhas[i] = linha;
        const QByteArray registro = cp1252::codificar(linha);
        const int tamanho = layout.TamanhoDoRegistroRemessa(i, linha);
        if (registro.size() != tamanho || registro.contains('\r') || registro.contains('\n')) {
            const QString o_que = QStringLiteral("registro da linha %1 com %2 caracteres, o layout tem %3")
                                      .arg(i + 1).arg(registro.size()).arg(tamanho);
            const int indice = dono.value(i, -1);
            throw EZUDaBoleto(indice >= 0 ? QStringLiteral("%1: %2").arg(identificacao(m_titulos.Objects(indice), indice), o_que)
                                          : o_que);
        }
        bytes += registro + "\r\n";
    }
    if (c240 || layout.RegistrosRemessa400Numerados())
        conferirNumeracao(linhas, c240);
    return bytes;
}

namespace {

// Lines end in LF or CR LF (a CR more before it is padding past the record); a file without any LF
// ends them in CR.
QStringList linhasDoTexto(const QString& texto)
{
    return cnabFileLines(texto.contains(QLatin1Char('\n')) ? texto : QString(texto).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

bool comMarcaDeOrdem(const QByteArray& bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

bool ehRetorno400(const QString& l)
{
    return linhaRetornoNoTamanho(l, 400).size() <= 400 && l.startsWith(QLatin1String("02RETORNO"));
}

// The first line in the banks' code page, or as UTF-8 when only that reads at a record's length.
QString primeiraLinha(const QByteArray& bytes)
{
    const QString linha = cp1252::decodificar(bytes);
    if (linhaRetornoNoTamanho(linha, 240).size() == 240 || ehRetorno400(linha))
        return linha;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8.decode(bytes);
    return utf8.hasError() ? linha : texto;
}

struct Identificacao {
    TZUDaLayoutRemessa layout;
    QString codigoBanco;
};

// The header's own marks decide the layout, not only its length.
Identificacao identifica(const QString& linha, const QString& nome)
{
    const QString primeira = ehRetorno400(linha) ? linhaRetornoNoTamanho(linha, 400) : linhaRetornoNoTamanho(linha, 240);
    if (ehRetorno400(primeira) && primeira.size() != 240)
        return {TZUDaLayoutRemessa::c400, primeira.mid(76, 3)};
    if (primeira.size() <= 240 && primeira.size() >= 143) {
        if (primeira.at(142) != QLatin1Char('2'))
            throw EZUDaBoleto(nome + QStringLiteral("\r\nNão é um arquivo de Retorno de cobrança com layout CNAB240 válido."));
        return {TZUDaLayoutRemessa::c240, primeira.left(3)};
    }
    if (primeira.size() == 400)
        throw EZUDaBoleto(nome + QStringLiteral("\r\nNão é um arquivo de Retorno de cobrança com layout CNAB400 válido."));
    throw EZUDaBoleto(nome + QStringLiteral("\r\nNão é um arquivo de Retorno de cobrança CNAB240 ou CNAB400. Tamanho da linha inesperado."));
}

QString linhasNaoLidas(const QString& nome, const QStringList& erros)
{
    return QStringLiteral("O arquivo de retorno %1 tem linhas que não puderam ser lidas; nenhum título foi lido:\r\n%2")
        .arg(nome, erros.join(QStringLiteral("\r\n")));
}

} // namespace

TZUDaBoleto::EstadoRetorno TZUDaBoleto::guardaEstadoRetorno()
{
    EstadoRetorno e{std::move(m_titulos), m_cedente, NumeroArquivo, DataArquivo, DataCreditoLanc, LayoutRemessa, {}};
    m_titulos = TListadeBoletos();
    return e;
}

void TZUDaBoleto::restauraEstadoRetorno(EstadoRetorno&& antes)
{
    m_titulos = std::move(antes.titulos);
    m_cedente = antes.cedente;
    NumeroArquivo = antes.numeroArquivo;
    DataArquivo = antes.dataArquivo;
    DataCreditoLanc = antes.dataCreditoLanc;
    LayoutRemessa = antes.layout;
    m_banco.restaurar(std::move(antes.banco));
}

void TZUDaBoleto::bancoDoArquivo(const QString& codigoBanco, const QString& segundaLinha, EstadoRetorno& antes)
{
    auto tres = [](unsigned n) { return QString::number(n).rightJustified(3, QLatin1Char('0')); };
    if (codigoBanco == tres(unsigned(m_banco.Numero())) || codigoBanco == tres(m_banco.NumeroCorrespondente()))
        return;
    if (!LeCedenteRetorno)
        throw EZUDaBoleto(QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));
    const QString carteira = codigoBanco == QLatin1String("637") && !segundaLinha.isNull() ? segundaLinha.mid(82, 3) : QStringLiteral("0");
    antes.banco = m_banco.trocarGuardando(GetTipoCobranca(platform::intOrZero(codigoBanco), carteira));
}

void TZUDaBoleto::leLinhasRetorno(const QStringList& linhas, const QString& nome, const QList<int>& numeros)
{
    TZUDaBancoClass& layout = m_banco.BancoClass();
    try {
        if (LayoutRemessa == TZUDaLayoutRemessa::c240)
            layout.LerRetorno240(linhas);
        else
            layout.LerRetorno400(linhas);
    } catch (const fiscal::EZUDaException& e) {
        // The file's beneficiary document goes through the fiscal validator; its refusal is this reader's own.
        throw EZUDaBoleto(e.message());
    }
    if (ErrosRetorno.isEmpty())
        return;
    // A batch's faults name the lines of the file.
    if (!numeros.isEmpty()) {
        static const QRegularExpression linha(QStringLiteral("^Linha (\\d+)"));
        for (QString& erro : ErrosRetorno) {
            const QRegularExpressionMatch m = linha.match(erro);
            const int i = m.hasMatch() ? m.captured(1).toInt() - 1 : -1;
            if (i >= 0 && i < numeros.size() && numeros.at(i) > 0)
                erro.replace(0, m.capturedLength(), QStringLiteral("Linha %1").arg(numeros.at(i)));
        }
    }
    throw EZUDaBoleto(linhasNaoLidas(nome, ErrosRetorno));
}

// The moment a return file's reading began, for the titles it creates, until the reading ends; a reading
// inside another keeps the outer one's.
class HoraDaLeitura {
public:
    explicit HoraDaLeitura(TZUDaBoleto& b) : m_b(b), m_dono(!b.m_horaLeitura.isValid())
    {
        if (m_dono)
            m_b.m_horaLeitura = QDateTime::currentDateTime();
    }
    ~HoraDaLeitura()
    {
        if (m_dono)
            m_b.m_horaLeitura = QDateTime();
    }
    HoraDaLeitura(const HoraDaLeitura&) = delete;
    HoraDaLeitura& operator=(const HoraDaLeitura&) = delete;

private:
    TZUDaBoleto& m_b;
    bool m_dono;
};

void TZUDaBoleto::LerRetorno(QIODevice* origem)
{
    const HoraDaLeitura hora(*this);
    QString nome;
    QByteArray bytes;
    if (origem) {
        nome = QStringLiteral("Stream de Retorno");
        origem->seek(0);
        bytes = origem->readAll();
    } else {
        if (NomeArqRetorno.isEmpty())
            throw EZUDaBoleto(QStringLiteral("NomeArqRetorno deve ser informado."));
        nome = QFileInfo::exists(NomeArqRetorno) ? NomeArqRetorno : QDir(DirArqRetorno).filePath(NomeArqRetorno);
        QFile arquivo(nome);
        if (!arquivo.exists() || !arquivo.open(QIODevice::ReadOnly))
            throw EZUDaBoleto(QStringLiteral("Arquivo não encontrado:\r\n%1").arg(nome));
        bytes = arquivo.readAll();
    }
    // The banks' code page, unless the file says otherwise with a byte-order mark.
    const bool comMarca = comMarcaDeOrdem(bytes);
    QStringList linhas = linhasDoTexto(comMarca ? fiscal::DecodificarArquivoTexto(bytes) : cp1252::decodificar(bytes));
    if (linhas.isEmpty())
        throw EZUDaBoleto(QStringLiteral("O Arquivo de Retorno (%1)\r\nestá vazio.\r\n Não há dados para processar").arg(nome));
    if (!comMarca && linhaRetornoNoTamanho(linhas.first(), 240).size() != 240 && !ehRetorno400(linhas.first())) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString texto = utf8.decode(bytes);
        if (!utf8.hasError())
            linhas = linhasDoTexto(texto);
    }
    const Identificacao id = identifica(linhas.first(), nome);

    // All or nothing: the file is read into an empty list, and what the reading changed is
    // given back when it fails, so the titles, the beneficiary and the bank stay as they were.
    EstadoRetorno antes = guardaEstadoRetorno();
    ErrosRetorno.clear();
    try {
        LayoutRemessa = id.layout;
        bancoDoArquivo(id.codigoBanco, linhas.size() > 1 ? linhas.at(1) : QString(), antes);
        // Every line as long as its record: blanks past the end are the file's padding and go, a line that
        // lost its trailing blanks reads as padded with them; a line longer by data, or empty, is not read at
        // all (its fields would land on the wrong positions).
        const int tamanho = LayoutRemessa == TZUDaLayoutRemessa::c240 ? 240 : 400;
        QStringList tamanhos;
        for (int i = 0; i < linhas.size(); ++i) {
            linhas[i] = linhaRetornoNoRegistro(linhas[i], tamanho);
            if (linhas[i].size() != tamanho)
                tamanhos << QStringLiteral("Linha %1: %2 caracteres, o registro tem %3").arg(i + 1).arg(linhas[i].size()).arg(tamanho);
        }
        if (!tamanhos.isEmpty()) {
            ErrosRetorno = tamanhos;
            throw EZUDaBoleto(linhasNaoLidas(nome, tamanhos));
        }
        leLinhasRetorno(linhas, nome);
    } catch (...) {
        restauraEstadoRetorno(std::move(antes));
        throw;
    }
    // The file's beneficiary replaces ours only when asked for.
    if (!LeCedenteRetorno)
        m_cedente = antes.cedente;
}

namespace {

// A return file's text as it would be without its byte-order mark (in UTF-8 when the mark says Unicode) and with
// its lines ended by LF when they were ended by CR alone, converted a block at a time.
class TextoSemMarca final : public QIODevice {
public:
    TextoSemMarca(QIODevice& origem, const QByteArray& inicio) : m_origem(origem)
    {
        if (inicio.startsWith("\xEF\xBB\xBF")) {
            m_pular = 3;
            m_utf8 = true;
        } else if (inicio.startsWith("\xFF\xFE") || inicio.startsWith("\xFE\xFF")) {
            const auto codificacao = inicio.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
            m_pular = 2;
            m_utf8 = true;
            m_utf16.emplace(codificacao);
        }
        // As the whole-file reader decides it on the file's text: no LF anywhere, so CR ends the lines.
        QString comeco;
        if (m_utf16)
            comeco = QStringDecoder(inicio.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE)
                         .decode(inicio.mid(m_pular));
        const bool temLf = m_utf16 ? comeco.contains(u'\n') : inicio.contains('\n');
        const bool temCr = m_utf16 ? comeco.contains(u'\r') : inicio.contains('\r');
        m_crSozinho = !temLf && temCr;
        open(QIODevice::ReadOnly);
    }
    [[nodiscard]] bool utf8() const { return m_utf8; }
    [[nodiscard]] bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maximo) override
    {
        while (m_saida.size() - m_pos < maximo && !m_fim) {
            QByteArray bloco = m_origem.read(64 * 1024);
            if (bloco.isEmpty()) {
                m_fim = true;
                break;
            }
            if (m_pular > 0) {
                const qsizetype n = std::min<qsizetype>(m_pular, bloco.size());
                bloco.remove(0, n);
                m_pular -= int(n);
            }
            if (m_utf16)
                bloco = QString(m_utf16->decode(bloco)).toUtf8();
            if (m_crSozinho)
                bloco.replace('\r', '\n');
            m_saida.remove(0, m_pos);
            m_pos = 0;
            m_saida += bloco;
        }
        const qint64 n = std::min<qint64>(maximo, m_saida.size() - m_pos);
        std::memcpy(data, m_saida.constData() + m_pos, size_t(n));
        m_pos += n;
        return n > 0 || !m_fim ? n : -1;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& m_origem;
    std::optional<QStringDecoder> m_utf16;
    int m_pular = 0;
    bool m_utf8 = false;
    bool m_crSozinho = false;
    bool m_fim = false;
    QByteArray m_saida;
    qsizetype m_pos = 0;
};

} // namespace

void TZUDaBoleto::LerRetornoEmLotes(QIODevice& origem, const std::function<void()>& lote, int titulosPorLote)
{
    const HoraDaLeitura hora(*this);
    const QByteArray inicio = origem.peek(64 * 1024);
    const qsizetype lf = inicio.indexOf('\n');
    if (comMarcaDeOrdem(inicio) || (lf < 0 && inicio.contains('\r'))) {
        TextoSemMarca texto(origem, inicio);
        lerEmLotes(texto, lote, titulosPorLote, texto.utf8());
        return;
    }
    lerEmLotes(origem, lote, titulosPorLote, false);
}

void TZUDaBoleto::lerEmLotes(QIODevice& origem, const std::function<void()>& lote, int titulosPorLote, bool utf8)
{
    const QString nome = QStringLiteral("Stream de Retorno");
    const QByteArray inicio = origem.peek(64 * 1024);
    const qsizetype lf = inicio.indexOf('\n');
    QByteArray cabecalho = inicio.left(lf < 0 ? inicio.size() : lf);
    if (cabecalho.endsWith('\r'))
        cabecalho.chop(1);
    if (inicio.isEmpty() || cabecalho.isEmpty())
        throw EZUDaBoleto(QStringLiteral("O Arquivo de Retorno (%1)\r\nestá vazio.\r\n Não há dados para processar").arg(nome));
    const Identificacao id = identifica(utf8 ? QString::fromUtf8(cabecalho) : primeiraLinha(cabecalho), nome);
    const bool c240 = id.layout == TZUDaLayoutRemessa::c240;
    LinhasRetorno linhas(origem, c240 ? 240 : 400, utf8);
    // A line cut short or longer by data refuses the file as the whole-file reader does, at the first one.
    const auto proxima = [&]() -> bool {
        try {
            return linhas.proxima();
        } catch (const EZUDaBoleto& e) {
            ErrosRetorno = QStringList{e.message()};
            throw EZUDaBoleto(linhasNaoLidas(nome, ErrosRetorno));
        }
    };
    EstadoRetorno antes = guardaEstadoRetorno();
    ErrosRetorno.clear();
    try {
        LayoutRemessa = id.layout;
        (void)proxima();
        // The headers go with every batch: the file's, and in a 240 file the first batch's.
        QStringList cabeca{linhas.texto()};
        QList<int> numerosCabeca{1};
        bool tem = proxima();
        bancoDoArquivo(id.codigoBanco, tem ? linhas.texto() : QString(), antes);
        if (tem && c240 && linhas.texto().at(7) == u'1') {
            cabeca << linhas.texto();
            numerosCabeca << linhas.numero();
            tem = proxima();
        }
        // A title begins with its detail record (a 240 file: its segment T); the records after it are its own.
        const auto comecaTitulo = [c240](const QString& l) {
            return c240 ? l.at(7) == u'3' && l.at(13) == u'T' : l.at(0) == u'1' || l.at(0) == u'7';
        };
        QString trailer = c240 ? cabeca.first().left(3) + QStringLiteral("99999") : QStringLiteral("9");
        trailer = trailer.leftJustified(c240 ? 240 : 400);
        // The first title's records go with every later batch, since the layouts check the file by them;
        // the titles they give there (doPrimeiro, read once) are taken out.
        QStringList primeiro;
        QList<int> numerosPrimeiro;
        int doPrimeiro = -1;
        bool primeiroLote = true;
        QStringList atual = cabeca;
        QList<int> numeros = numerosCabeca;
        int titulos = 0;
        const auto entrega = [&](bool ultimo) {
            if (!ultimo) {
                atual << trailer;
                numeros << 0;
            }
            // Each batch read from the beneficiary as it was, as the whole file would be (a layout may set it from the file).
            m_cedente = antes.cedente;
            if (!primeiroLote && doPrimeiro < 0) {
                leLinhasRetorno(cabeca + primeiro + QStringList{trailer}, nome, numerosCabeca + numerosPrimeiro + QList<int>{0});
                doPrimeiro = m_titulos.Count();
                m_cedente = antes.cedente;
            }
            leLinhasRetorno(atual, nome, numeros);
            for (int i = 0; i < (primeiroLote ? 0 : doPrimeiro) && m_titulos.Count() > 0; ++i)
                m_titulos.Delete(0);
            lote();
            primeiroLote = false;
            atual = cabeca + primeiro;
            numeros = numerosCabeca + numerosPrimeiro;
            titulos = 0;
        };
        for (; tem; tem = proxima()) {
            const QString& l = linhas.texto();
            if (comecaTitulo(l)) {
                if (primeiroLote && titulos == 1 && primeiro.isEmpty()) {
                    primeiro = atual.mid(cabeca.size());
                    numerosPrimeiro = numeros.mid(cabeca.size());
                }
                if (titulos == titulosPorLote)
                    entrega(false);
                ++titulos;
            }
            atual << l;
            numeros << linhas.numero();
        }
        entrega(true);
    } catch (...) {
        restauraEstadoRetorno(std::move(antes));
        throw;
    }
    restauraEstadoRetorno(std::move(antes));
}

TZUDaTipoCobranca TZUDaBoleto::GetTipoCobranca(int numeroBanco, const QString& carteira)
{
    using T = TZUDaTipoCobranca;
    auto carteiraNumero = [&carteira]() {
        bool ok = false;
        const int n = carteira.trimmed().toInt(&ok);
        if (!ok)
            throw EZUDaBoleto(QStringLiteral("'%1' is not a valid integer value").arg(carteira));
        return n;
    };
    // The wallet decides these two; every other number is the bank table's.
    switch (numeroBanco) {
    case 637: {
        const int c = carteiraNumero();
        return c == 109 ? T::cobBancoSofisaItau : c == 121 ? T::cobBancoSofisa : T::cobBancoSofisaSantander;
    }
    case 643: return carteiraNumero() == 9 ? T::cobBancoPineBradesco : T::cobBancoPine;
    default: break;
    }
    const T tipo = TipoCobrancaDoNumero(numeroBanco);
    if (tipo == T::cobNenhum)
        throw EZUDaBoleto(QStringLiteral("Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: %1")
                              .arg(numeroBanco));
    return tipo;
}

QDate TZUDaBoleto::CalcularVencimentoBoletoFatorParaData(quint32 fator, bool reset22Fev2025)
{
    if (fator == 0)
        return {};
    return reset22Fev2025 ? QDate(2025, 2, 22).addDays(qint64(fator) - 1000)
                          : QDate(1997, 10, 7).addDays(fator);
}

} // namespace kiv::finance::boleto
