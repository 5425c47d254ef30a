/*
 * Turns a list of products into the text files that a scale model's management software loads.
 * GerarArquivos checks its input, lets the generator of the chosen model fill a set of line lists
 * in memory, and then writes each non-empty list under the name the model gives it. The generators
 * can build their lines from the helpers at the end: Registro appends fixed-width fields and
 * throws when a number does not fit, while the padding and cutting functions shape plain text.
 * Because the lists are complete before the first file is opened, a refused value leaves the
 * folder untouched.
 */
#include "devices/TZUDaCargaBal.h"

#include "devices/CargaBalEscrita.h"
#include "platform/ini/LocalTextFile.h"

#include <QDir>
#include <QFile>

namespace kiv::devices {

using M = TZUDaCargaBalModelo;

namespace {

struct DescricaoModelo {
    const char* identificador;
    const char* texto;
};

// Indexed by the enumerator's integer value, so the rows must keep the order of
// TZUDaCargaBalModelo: modToledoMGV6 is 5 and reads the sixth row. A new model needs its row at
// the same position and a higher kModelosCarga; a row left out would hold null pointers.
const DescricaoModelo kModelos[kModelosCarga] = {
    {"modFilizola", "Filizola"},       {"modToledo", "Toledo"},           {"modUrano", "Urano"},
    {"modUranoS", "Urano (S)"},        {"modToledoMGV5", "Toledo MGV5"},  {"modToledoMGV6", "Toledo MGV6"},
    {"modToledoMGV7", "Toledo MGV7"},  {"modUranoURF32", "Urano URF32"},  {"modRamuza", "Ramuza"},
    {"modToledoMGV5Ver1", "Toledo MGV5 Ver1"}, {"modTriunfoRdc429", "Triunfo MGV5 Ver2 RDC429"},
};

// modToledo stays out although the same generator serves it: it has its own item file name and, of
// the other lists, writes only the tares.
bool familiaMgv(M m)
{
    return m == M::modToledoMGV5 || m == M::modToledoMGV6 || m == M::modToledoMGV7 || m == M::modToledoMGV5Ver1
        || m == M::modTriunfoRdc429;
}

// The file name of each list for the model; empty: the model writes no such file.
QString nomeArquivo(int lista, M m)
{
    const bool mgv = familiaMgv(m);
    // The list number is the position in the `ordem` array of GerarArquivos; the two must change
    // together, or a list lands in another list's file.
    switch (lista) {
    case 0:
        switch (m) {
        case M::modFilizola: return QStringLiteral("CADTXT.TXT");
        case M::modToledo: return QStringLiteral("TXITENS.TXT");
        case M::modUrano:
        case M::modUranoS:
        case M::modUranoURF32: return QStringLiteral("PRODUTOS.TXT");
        case M::modRamuza: return QStringLiteral("RAMUZA_ORIGINAL.TXT");
        default: return mgv ? QStringLiteral("ITENSMGV.TXT") : QString();
        }
    case 1: return m == M::modFilizola ? QStringLiteral("SETORTXT.TXT") : mgv ? QStringLiteral("DEPTO.TXT") : QString();
    case 2:
        return m == M::modFilizola     ? QStringLiteral("REC_ASS.TXT")
             : mgv                     ? QStringLiteral("TXINFO.TXT")
             : m == M::modUranoURF32   ? QStringLiteral("RECEITAS.TXT")
                                       : QString();
    case 3:
        return m == M::modFilizola     ? QStringLiteral("NUTRI.TXT")
             : mgv                     ? QStringLiteral("INFNUTRI.TXT")
             : m == M::modUranoURF32   ? QStringLiteral("INFORMACOESNUTRICIONAIS.TXT")
                                       : QString();
    case 4: return m == M::modUranoURF32 ? QStringLiteral("PRODUTOSINFORMACOESNUTRICIONAIS.TXT") : QString();
    case 5: return m == M::modUranoURF32 ? QStringLiteral("PRODUTOSRECEITAS.TXT") : QString();
    case 6: return m == M::modToledo || mgv ? QStringLiteral("TARA.TXT") : QString();
    case 7: return mgv ? QStringLiteral("TXFORN.TXT") : QString();
    case 8: return mgv ? QStringLiteral("FRACIONA.TXT") : QString();
    case 9: return mgv ? QStringLiteral("CAMPEXT1.TXT") : QString();
    case 10: return mgv ? QStringLiteral("CAMPEXT2.TXT") : QString();
    case 11: return mgv ? QStringLiteral("CONSERVA.TXT") : QString();
    case 12: return mgv ? QStringLiteral("TXTECLAS.TXT") : QString();
    case 13: return m == M::modToledoMGV6 || m == M::modToledoMGV7 ? QStringLiteral("Opecad.txt") : QString();
    default: return {};
    }
}

// Joins all lines first and writes them in one call, so a short write shows up as a size mismatch.
// Each line, the last included, ends in CR LF; the file is opened without text mode, so these
// bytes are written as they are on every platform. An existing file is replaced.
void gravaLista(const QString& caminho, const QStringList& linhas)
{
    QByteArray bytes;
    for (const QString& l : linhas) {
        bytes += platform::encodeLocalText(l);
        bytes += "\r\n";
    }
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw ErroArquivoCarga(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(caminho, f.errorString()).toStdString());
}

} // namespace

QString nomeModeloCarga(TZUDaCargaBalModelo modelo)
{
    return QString::fromLatin1(kModelos[int(modelo)].identificador);
}

QString textoModeloCarga(TZUDaCargaBalModelo modelo)
{
    return QString::fromLatin1(kModelos[int(modelo)].texto);
}

// The base class keeps the message as UTF-8 for what(), and the member keeps the QString for
// callers that show it.
EZUDaCargaBal::EZUDaCargaBal(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}

void TZUDaCargaBalNutricional::Limpar()
{
    Codigo = 0;
    Qtd = 0;
    PartInteira = 0;
    ValorEnergetico = 0;
    Carboidrato = Proteina = GorduraTotal = GorduraSaturada = GorduraTrans = Fibra = Sodio = Decimal();
    UndPorcao = TZUDaCargaBalNutriUndPorcao::tpGramas;
    PartDecimal = TZUDaCargaBalNutriPartdecimal::tpPara0;
    MedCaseira = TZUDaCargaBalNutriMedCaseira::tpColherSopa;
}

// Changes the item as well as answering: the code settled here is stored in InformacaoExtra and
// returned again by later calls. With item code 25 and stored code 0, a recipe of 40 characters
// gives 25, and one of 2 characters gives 0. Models outside the case list get the stored code
// unchanged.
int TZUDaCargaBalItem::CodigoReceita(TZUDaCargaBalModelo modelo)
{
    switch (modelo) {
    case M::modFilizola:
    case M::modToledo:
    case M::modToledoMGV5:
    case M::modToledoMGV6:
    case M::modToledoMGV7:
    case M::modTriunfoRdc429:
        if (InformacaoExtra.Receita.size() < 3)
            InformacaoExtra.Codigo = 0;
        else if (InformacaoExtra.Codigo == 0)
            InformacaoExtra.Codigo = Codigo;
        break;
    default:
        break;
    }
    return InformacaoExtra.Codigo;
}

// Each item has its own allocation, so the returned reference stays valid while the vector grows;
// it ends with Delete of that item or Clear.
TZUDaCargaBalItem& TZUDaCargaBalItens::New()
{
    m_itens.push_back(std::make_unique<TZUDaCargaBalItem>());
    return *m_itens.back();
}

TZUDaCargaBalOperador& TZUDaCargaBalOperadores::New()
{
    m_itens.push_back(std::make_unique<TZUDaCargaBalOperador>());
    return *m_itens.back();
}

TZUDaCargaBal::TZUDaCargaBal() = default;
TZUDaCargaBal::~TZUDaCargaBal() = default;

void TZUDaCargaBal::GerarArquivos(const QString& ADiretorio)
{
    // These checks run before m_arquivos is cleared, so a call refused here keeps the file list of
    // the previous run.
    if (ADiretorio.trimmed().isEmpty())
        throw EZUDaCargaBal(QStringLiteral("Informe o diretório onde serão gerados os arquivos de carga!"));
    if (!QDir(ADiretorio).exists())
        throw EZUDaCargaBal(QStringLiteral("Diretorio informado não existe!"));
    if (m_produtos.Count() == 0)
        throw EZUDaCargaBal(QStringLiteral("Não foram informados os produtos para a geração!"));
    m_arquivos.clear();
    carga::Listas listas;
    const int total = m_produtos.Count();
    if (OnProgresso)
        OnProgresso(QStringLiteral("Iniciando a geração dos arquivos"), 0, total);
    switch (Modelo) {
    case M::modFilizola: carga::GerarFilizola(*this, listas); break;
    case M::modToledo:
    case M::modToledoMGV5:
    case M::modToledoMGV6:
    case M::modToledoMGV7:
    case M::modToledoMGV5Ver1:
    case M::modTriunfoRdc429: carga::GerarToledoMGV(*this, listas); break;
    case M::modUrano: carga::GerarUrano(*this, listas); break;
    case M::modUranoS: carga::GerarUranoS(*this, listas); break;
    case M::modUranoURF32: carga::GerarUranoURF32(*this, listas); break;
    case M::modRamuza: carga::GerarRamuza(*this, listas); break;
    }
    const QStringList* ordem[] = {&listas.itens,        &listas.setores,          &listas.textos,           &listas.nutricao,
                                  &listas.produtosNutricao, &listas.produtosReceitas, &listas.taras,       &listas.fornecedores,
                                  &listas.fracionadores, &listas.extra1,          &listas.extra2,           &listas.conservacao,
                                  &listas.teclado,       &listas.operadores};
    const QString pasta = ADiretorio.endsWith(QLatin1Char('/')) ? ADiretorio : ADiretorio + QLatin1Char('/');
    // A list without lines, or without a name for this model, is skipped, and a file of that name
    // already in the folder is not touched.
    for (int i = 0; i < int(std::size(ordem)); ++i) {
        const QString nome = nomeArquivo(i, Modelo);
        if (ordem[i]->isEmpty() || nome.isEmpty())
            continue;
        gravaLista(pasta + nome, *ordem[i]);
        // Added only after the write succeeded: if a later file fails, ArquivosGerados names those
        // already on disk.
        m_arquivos.append(pasta + nome);
    }
    if (OnProgresso)
        OnProgresso(QStringLiteral("Terminado"), total, total);
}

QString CompletarDireita(const QString& texto, int largura, QChar preenche)
{
    // A width of zero or less means a field without fixed size: the text passes uncut and
    // unfilled.
    if (largura <= 0)
        return texto;
    if (texto.size() > largura)
        return texto.left(largura);
    return texto + QString(largura - texto.size(), preenche);
}

QString CompletarEsquerda(const QString& texto, int largura, QChar preenche)
{
    if (largura <= 0)
        return texto;
    // Keeping the leftmost characters would change the magnitude of a number, which is why
    // FormatarNumero tests the length before coming here.
    if (texto.size() > largura)
        return texto.left(largura);
    return QString(largura - texto.size(), preenche) + texto;
}

std::optional<QString> FormatarNumero(qint64 numero, int largura, QChar preenche)
{
    const QString digitos = QString::number(numero);
    if (largura > 0 && digitos.size() > largura)
        return std::nullopt;
    return CompletarEsquerda(digitos, largura, preenche);
}

std::optional<QString> FormatarValor(const Decimal& valor, int largura, int decimais)
{
    Decimal escala(1);
    for (int i = 0; i < decimais; ++i)
        escala = escala * Decimal(10);
    // Rounding to 4 places comes before scaling, and the rest is truncated. With 2 decimals and
    // width 6, 12.34567 becomes 12.3457, then 1234.57, then "001234"; 1.99996 becomes 2.0000 and
    // gives "000200". A DecimalError on the way counts as a value that does not fit.
    try {
        return FormatarNumero((valor.round(4, platform::RoundingMode::HalfEven) * escala).truncToInt64(), largura);
    } catch (const platform::DecimalError&) {
        return std::nullopt;
    }
}

QString CortarNaPalavra(const QString& texto, int largura)
{
    if (texto.size() <= largura)
        return texto;
    // "PAO DE QUEIJO" at width 8 is first cut to "PAO DE Q" and then back to "PAO DE". A cut
    // without a blank is kept whole, splitting the word.
    const QString corte = texto.left(largura);
    const qsizetype b = corte.lastIndexOf(QLatin1Char(' '));
    return b >= 0 ? corte.left(b) : corte;
}

QString PrimeiraPalavra(const QString& texto)
{
    // A text that starts with a blank gives an empty result.
    const qsizetype b = texto.indexOf(QLatin1Char(' '));
    return b >= 0 ? texto.left(b) : texto;
}

namespace carga {

void Registro::naoCabe(const char* campo, const QString& valor, int largura) const
{
    throw EZUDaCargaBal(QStringLiteral("%1: %2 %3 não cabe nas %4 posições do campo no arquivo de carga")
                            .arg(m_dono, QString::fromUtf8(campo), valor)
                            .arg(largura));
}

Registro& Registro::n(qint64 numero, int largura, const char* campo)
{
    // The optional is read below only when it holds a value, since naoCabe always throws; m_texto
    // is still unchanged at that point.
    const auto s = FormatarNumero(numero, largura);
    if (!s)
        naoCabe(campo, QString::number(numero), largura);
    m_texto += *s;
    return *this;
}

// Same as n, but filled with blanks: 42 in width 5 gives three blanks and "42".
Registro& Registro::nb(qint64 numero, int largura, const char* campo)
{
    const auto s = FormatarNumero(numero, largura, QLatin1Char(' '));
    if (!s)
        naoCabe(campo, QString::number(numero), largura);
    m_texto += *s;
    return *this;
}

Registro& Registro::v(const Decimal& valor, int largura, int decimais, const char* campo)
{
    const auto s = FormatarValor(valor, largura, decimais);
    if (!s)
        naoCabe(campo, valor.normalized().toString(QLatin1Char(',')), largura);
    m_texto += *s;
    return *this;
}

QString donoProduto(const TZUDaCargaBalItem& item)
{
    // Widened to 64 bits before abs, since the lowest int has no positive counterpart in 32 bits.
    // The sign is put in front separately, so -25 reads "-000025".
    const QString codigo = QStringLiteral("%1").arg(std::abs(qint64(item.Codigo)), 6, 10, QLatin1Char('0'));
    return QStringLiteral("Produto %1%2 %3").arg(item.Codigo < 0 ? QStringLiteral("-") : QString(), codigo, item.Descricao);
}

// The first spelling wins: a line differing only in case is dropped. Each call scans the whole
// list.
void anexaUnico(QStringList& lista, const QString& linha)
{
    if (!lista.contains(linha, Qt::CaseInsensitive))
        lista.append(linha);
}

void progressoProduto(TZUDaCargaBal& carga, const TZUDaCargaBalItem& item, int indice, int total)
{
    // Calling an empty std::function would throw, so without a listener the text is not even
    // built.
    if (!carga.OnProgresso)
        return;
    const QString codigo = QStringLiteral("%1").arg(std::abs(qint64(item.Codigo)), 6, 10, QLatin1Char('0'));
    carga.OnProgresso(QStringLiteral("Gerando produto %1%2 %3").arg(item.Codigo < 0 ? QStringLiteral("-") : QString(), codigo, item.Descricao),
                      indice, total);
}

} // namespace carga

} // namespace kiv::devices
