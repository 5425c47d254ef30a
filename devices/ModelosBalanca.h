// The scale models as one table: what each sends, how it waits and reads, and its reply rule as a
// pure function (reply bytes and the model's state in, weight or status code out).
#pragma once

#include "platform/decimal/Decimal.h"

#include <QByteArray>
#include <optional>

namespace kiv::devices {

// Ordinals are the contract: the start-up configuration passes a list position as the ordinal.
enum class TZUDaBALModelo {
    balNenhum, balFilizola, balToledo, balToledo2090, balToledo2180, balUrano, balLucasTec, balMagna, balDigitron,
    balMagellan, balUranoPOP, balLider, balRinnert, balMuller, balSaturno, balAFTS, balGenerica, balLibratek,
    balMicheletti, balAlfa, balToledo9091_8530_8540, balWeightechWT1000, balMarelCG62XL, balWeightechWT3000_ABS,
    balToledo2090N, balToledoBCS21, balPrecision, balDigitron_UL, balLibratekWT3000IR, balToledoTi420,
    balWeightechWT27R_ETH, balCapital, balMarte, balLenkeLK2500, balWeighTRUTest, balUranoUDC, balSiciliano,
    balTrentin, balWeightechWT3000IR_ABS, balRamuza
};
inline constexpr int kModelosBalanca = 40;

// The status codes every model shares; zero or more is a weight in kilograms.
namespace peso {
inline const platform::Decimal Instavel {-1};
inline const platform::Decimal Negativo {-2};
inline const platform::Decimal Falha {-9};
inline const platform::Decimal Sobrecarga {-10};
inline const platform::Decimal StatusC {-11};
inline const platform::Decimal StatusE {-12};
} // namespace peso

// What a reply rule reads and may change of the model's object.
struct EstadoBalanca {
    QByteArray protocolo = QByteArrayLiteral("Não Definido");  // the reply format last recognised
    int decimais = 1000;                                        // divisor of a whole-number weight
    int posIni = 0;
    int posFim = 0;
    // Set by the rules that keep only the frame of the reply as the last reply.
    std::optional<QByteArray> resposta;
};

using RegraBalanca = platform::Decimal (*)(const QByteArray& resposta, EstadoBalanca& estado);

// How LePeso waits: request, 200 ms, one read (Le); the waiting loop with a request each pass
// (Espera) or without requests (EsperaSemPedido); and the models with their own road.
enum class EsperaBalanca { Le, Espera, EsperaSemPedido, UranoPOP, Libratek, Trentin };
// How one reading is read: the standard read (with the protocol name in its last log line, or with
// " , Resposta: "), several CR lines, or the models' own reads.
enum class LeituraBalanca { Padrao, PadraoProtocolo, PadraoVirgula, Linhas4, Linhas5, Libratek, WeighTRU, Trentin };

struct PedidoBalanca {
    const char* bytes;   // nullptr: nothing is sent
    bool limpa;          // the input is emptied first
    bool loga;           // the " TX -> " line
    const char* depois;  // sent after emptying the input again (Marte's "D05")
};

struct ModeloBalanca {
    TZUDaBALModelo modelo;
    const char* membro;      // "balToledo"
    const char* classe;      // "TZUDaBALToledo"
    const char* modeloStr;   // "Toledo"
    PedidoBalanca pedido;
    EsperaBalanca espera;
    LeituraBalanca leitura;
    RegraBalanca regra;
    bool posicoes;           // reads the weight at PosIni/PosFim
    bool autoatendimento;    // the self-checkout commands and the price per kilogram
    int posIniPadrao;
    int posFimPadrao;
};

// Where a reply's frame ends, however its bytes arrive: at the `linhas`-th of the bytes `fins` (CR LF counts as
// one line end), or once `comprimento` bytes have come (-1: as many as the positions PosIni and PosFim reach;
// 0: no fixed length). The read waits for that within its time-out. A model whose reply rule starts from the
// frame's end (`exigeFim`) takes a frame the time-out cut short as a failed reading; the others read what came.
struct QuadroBalanca {
    const char* fins;
    int linhas;
    int comprimento;
    bool exigeFim;
};
[[nodiscard]] const QuadroBalanca& quadroBalanca(TZUDaBALModelo modelo);
[[nodiscard]] bool quadroCompleto(const QuadroBalanca& quadro, const QByteArray& lido, const EstadoBalanca& estado);

// The model's row; an ordinal outside 1 to 39 (balNenhum, balGenerica, -1 with no model chosen)
// gives the generic one.
[[nodiscard]] const ModeloBalanca& modeloBalanca(TZUDaBALModelo modelo);
[[nodiscard]] const ModeloBalanca& modeloBalanca(int ordinal);

// The weight-text conversion most models share: "." and "," are the decimal point whatever the
// workstation's settings; a text with it is kilograms, a whole number is divided by `divisor`; else
// the first letter of the text gives its code when it is one of `letras` ("I", "N", "S", "C", "E"),
// and any other text `alternativa`.
[[nodiscard]] platform::Decimal converteTextoPeso(const QByteArray& texto, int divisor, const char* letras,
                                                  const platform::Decimal& alternativa);
// The self-checkout normalisation: status words to their letters, "+" dropped; the minus of a
// negative weight is kept.
[[nodiscard]] QByteArray NormalizarPeso(const QByteArray& texto);
// The 19-character status format ("ST,GS,+  1.500kg"); false (and -9) when the text is not one.
bool InterpretarRespostaFm1Fm2Fm9(const QByteArray& resposta, platform::Decimal& pesoLido);
// Libratek's own reading of what it read: the status word and the weight at PosIni/PosFim of the
// newest complete line.
[[nodiscard]] platform::Decimal LeituraLibratek(const QByteArray& resposta, EstadoBalanca& estado);
// The last complete line of a reply (lines end with CR or LF); the reply itself when none is complete.
[[nodiscard]] QByteArray ultimaLinhaCompleta(const QByteArray& resposta);

} // namespace kiv::devices
