// The scale load-file generator: a list of products (and scale operators) written as the
// fixed-width files each scale maker's management software imports.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kiv::devices {

enum class TZUDaCargaBalModelo {
    modFilizola, modToledo, modUrano, modUranoS, modToledoMGV5, modToledoMGV6, modToledoMGV7, modUranoURF32, modRamuza,
    modToledoMGV5Ver1, modTriunfoRdc429
};
inline constexpr int kModelosCarga = 11;
// The identifier ("modToledoMGV6") and the display text ("Toledo MGV6").
[[nodiscard]] QString nomeModeloCarga(TZUDaCargaBalModelo modelo);
[[nodiscard]] QString textoModeloCarga(TZUDaCargaBalModelo modelo);

enum class TZUDaCargaBalTipoVenda { tpvPeso, tpvUnidade, tpvEAN13, tpvEAN13Und };
enum class TZUDaCargaBalTipoValidade { tpvDias, tpvMeses };
enum class TZUDaCargaBalNutriUndPorcao { tpGramas, tpMililitros, tpUnidades };
enum class TZUDACargaBalNutriUndPorcao429 { tpGramas429, tpMililitros429 };
enum class TZUDaCargaBalNutriPartdecimal { tpPara0, tpPara14, tpPara13, tpPara12, tpPara23, tpPara34 };
enum class TZUDaCargaBalNutriPartdecimal429 { tpPara0_429, tpPara14_429, tpPara13_429, tpPara12_429, tpPara23_429, tpPara34_429 };
enum class TZUDaCargaBalNutriMedCaseira {
    tpColherSopa, tpColherCafe, tpColherCha, tpXicara, tpDeXicara, tpUnidade, tpPacote, tpFatia, tpFatiaFina, tpPedaco,
    tpFolha, tpPao, tpBiscoito, tpBisnaguinha, tpDisco, tpCopo, tpPorcao, tpTablete, tpSache, tpAlmodega, tpBife, tpFile,
    tpConcha, tpBala, tpPratoFundo, tpPitada, tpLata
};
enum class TZUDaCargaBalNutriMedCaseira429 {
    tpColherSopa429, tpColherCafe429, tpColherCha429, tpXicara429, tpDeXicara429, tpUnidade429, tpPacote429, tpFatia429,
    tpFatiaFina429, tpPedaco429, tpFolha429, tpPao429, tpBiscoito429, tpBisnaguinha429, tpDisco429, tpCopo429,
    tpPorcao429, tpTablete429, tpSache429, tpAlmodega429, tpBife429, tpFile429, tpConcha429, tpBala429, tpPratoFundo429,
    tpPitada429, tpLata429, tpXicaraCha429, tpPratoRaso429
};

// The generator's own failures.
class EZUDaCargaBal : public std::runtime_error {
public:
    explicit EZUDaCargaBal(const QString& mensagem);
    [[nodiscard]] const QString& mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// A load file that cannot be made (a read-only file of that name, a folder without the right to write).
class ErroArquivoCarga : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using platform::Decimal;

struct TZUDaCargaBalSetor {
    int Codigo = 0;
    QString Descricao;
};

struct TZUDaCargaBalTaras {
    int Codigo = 0;
    QString Descricao;
    Decimal Valor;
    int TipoTara = 0;
    Decimal ValorMaximoTara;
};

struct TZUDaCargaBalFornecedor {
    int Codigo = 0;
    QString Observacao, Descricao1, Descricao2, Descricao3, Descricao4, Descricao5;
};

struct TZUDaCargaBalFracionador {
    int Codigo = 0;
    QString Observacao, Descricao1, Descricao2, Descricao3;
};
using TZUDaCargaBalConservacao = TZUDaCargaBalFracionador;

struct TZUDaCargaBalExtra1 {
    int Codigo = 0;
    QString Observacao, Linha1, Linha2, Linha3, Linha4, Linha5;
};
using TZUDaCargaBalExtra2 = TZUDaCargaBalExtra1;

struct TZUDaCargaBalInformacaoExtra {
    int Codigo = 0;  // text or recipe code
    QString Observacao;
    QString Receita;
};

struct TZudaCargaBalTeclado {
    int Codigo_Teclado = 1;
    int Pagina_Teclado = 1;
    int Tecla = 0;  // 0: the item has no key
};

struct TZUDaCargaBalNutricional {
    TZUDaCargaBalNutricional() { Limpar(); }
    // The first set back to its start; the description and the RDC 429 set stay.
    void Limpar();

    int Codigo = 0;
    QString Descricao;
    int Qtd = 0;
    TZUDaCargaBalNutriUndPorcao UndPorcao = TZUDaCargaBalNutriUndPorcao::tpGramas;
    int PartInteira = 0;
    TZUDaCargaBalNutriPartdecimal PartDecimal = TZUDaCargaBalNutriPartdecimal::tpPara0;
    TZUDaCargaBalNutriMedCaseira MedCaseira = TZUDaCargaBalNutriMedCaseira::tpColherSopa;
    int ValorEnergetico = 0;
    Decimal Carboidrato, Proteina, GorduraTotal, GorduraSaturada, GorduraTrans, Fibra, Sodio;

    bool QtdeAutomaticaPorcao429 = false;
    int QtdePorcEmb429 = 0;
    int QtdePorcao429 = 0;
    TZUDACargaBalNutriUndPorcao429 UndPorcao429 = TZUDACargaBalNutriUndPorcao429::tpGramas429;
    int PartIntMedidaCaseira429 = 0;
    TZUDaCargaBalNutriPartdecimal429 PartDecMedidaCaseira429 = TZUDaCargaBalNutriPartdecimal429::tpPara0_429;
    TZUDaCargaBalNutriMedCaseira429 MedCaseira429 = TZUDaCargaBalNutriMedCaseira429::tpColherSopa429;
    int ValorEnergetico429 = 0;
    Decimal Carboidrato429;
    Decimal AcucaresTotais429, AcucaresAdicionados429, Proteinas429, GordurasTotais429, GordurasSaturadas429,
        GordurasTrans429, FibraAlimentar429, Sodio429, Lactose429, Galactose429;
    int AltoAcucar429 = 0, AltoGordura429 = 0, AltoSodio429 = 0, ImprimeLactoseGalactose = 0;
    Decimal AcucaresAdicionadosEstendido429, AcucaresTotaisEstendido429, GordurasTotaisEstendido429, ProteinasEstendido429;
    bool ImprimeCamposEstendido = false;
};

struct TZUDaCargaBalItem {
    int Codigo = 0;
    QString Descricao;
    TZUDaCargaBalTipoVenda Tipo = TZUDaCargaBalTipoVenda::tpvPeso;
    Decimal ValorVenda;
    int ModeloEtiqueta = 0;
    int Validade = 0;
    TZUDaCargaBalTipoValidade TipoValidade = TZUDaCargaBalTipoValidade::tpvDias;
    QString Lote = QStringLiteral("0");
    TZUDaCargaBalSetor Setor;
    TZUDaCargaBalNutricional Nutricional;
    TZUDaCargaBalTaras Tara;
    TZUDaCargaBalFornecedor Fornecedor;
    TZUDaCargaBalFracionador Fracionador;
    TZUDaCargaBalConservacao Conservacao;
    TZUDaCargaBalExtra1 Extra1;
    TZUDaCargaBalExtra2 Extra2;
    TZUDaCargaBalInformacaoExtra InformacaoExtra;
    TZudaCargaBalTeclado Teclado;
    int CodigoTexto1 = 0, CodigoTexto2 = 0, CodigoTexto3 = 0, CodigoInfoNutr = 0;  // carried; no format writes them
    int CodigoTara = 0;
    int CodigoFornecedor = 0, CodigoFracionador = 0, CodigoConservacao = 0;
    int CodigoExtra1 = 0, CodigoExtra2 = 0;
    int ImpValidade = 1;
    int ImpEmbalagem = 1;
    QString EAN13Fornecedor;

    // The recipe code for the model; for the models that key their texts by it, a recipe of fewer
    // than 3 characters stores 0 and a stored 0 becomes the item's code.
    int CodigoReceita(TZUDaCargaBalModelo modelo);
};

class TZUDaCargaBalItens {
public:
    TZUDaCargaBalItem& New();
    [[nodiscard]] TZUDaCargaBalItem& Items(int i) const { return *m_itens.at(size_t(i)); }
    [[nodiscard]] int Count() const { return int(m_itens.size()); }
    void Delete(int i) { m_itens.erase(m_itens.begin() + i); }
    void Clear() { m_itens.clear(); }

private:
    std::vector<std::unique_ptr<TZUDaCargaBalItem>> m_itens;
};

struct TZUDaCargaBalOperador {
    QString Codigo;
    QString Nome;
    QChar Tipo = QChar(0);
    QChar Bloqueado = QChar(0);
    QString Senha;
    QChar Logoff = QChar(0);
    QString MinutosLogoff;
    QString NomeCompleto;
    QString CodigoBarras;
};

class TZUDaCargaBalOperadores {
public:
    TZUDaCargaBalOperador& New();
    [[nodiscard]] TZUDaCargaBalOperador& Items(int i) const { return *m_itens.at(size_t(i)); }
    [[nodiscard]] int Count() const { return int(m_itens.size()); }
    void Clear() { m_itens.clear(); }

private:
    std::vector<std::unique_ptr<TZUDaCargaBalOperador>> m_itens;
};

using TZUDaCargaBalProgresso = std::function<void(const QString& Mensagem, int ProgressoAtual, int ProgressoTotal)>;

class TZUDaCargaBal {
public:
    TZUDaCargaBal();
    ~TZUDaCargaBal();
    TZUDaCargaBal(const TZUDaCargaBal&) = delete;
    TZUDaCargaBal& operator=(const TZUDaCargaBal&) = delete;

    TZUDaCargaBalModelo Modelo = TZUDaCargaBalModelo::modFilizola;
    [[nodiscard]] QString ModeloStr() const { return textoModeloCarga(Modelo); }
    [[nodiscard]] TZUDaCargaBalItens& Produtos() { return m_produtos; }
    [[nodiscard]] TZUDaCargaBalOperadores& Operadores() { return m_operadores; }
    TZUDaCargaBalProgresso OnProgresso;
    [[nodiscard]] const QStringList& ArquivosGerados() const { return m_arquivos; }

    // Writes every load file of `Modelo` into `ADiretorio`. A value that does not fit its field is
    // refused with the product's code and description before any file is written.
    void GerarArquivos(const QString& ADiretorio);

private:
    TZUDaCargaBalItens m_produtos;
    TZUDaCargaBalOperadores m_operadores;
    QStringList m_arquivos;
};

// The field encodings of the formats.
// T(n): the text cut to `largura` or filled on the right.
[[nodiscard]] QString CompletarDireita(const QString& texto, int largura, QChar preenche = QLatin1Char(' '));
// L(n): filled on the left; a longer text keeps its leftmost characters.
[[nodiscard]] QString CompletarEsquerda(const QString& texto, int largura, QChar preenche = QLatin1Char('0'));
// N(n): the number in `largura` characters, filled on the left; none when its digits do not fit.
[[nodiscard]] std::optional<QString> FormatarNumero(qint64 numero, int largura, QChar preenche = QLatin1Char('0'));
// V(n,d): the value times 10^d, brought to 4 places and truncated, as N(n); none when it does not fit.
[[nodiscard]] std::optional<QString> FormatarValor(const Decimal& valor, int largura, int decimais);
// The text cut back to its last blank within `largura` characters.
[[nodiscard]] QString CortarNaPalavra(const QString& texto, int largura);
[[nodiscard]] QString PrimeiraPalavra(const QString& texto);

} // namespace kiv::devices
