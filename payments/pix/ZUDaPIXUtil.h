// Field checks shared by the BR Code and the PIX API records: key kinds, identifiers, amounts, CRC.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QString>

namespace kiv::payments::pix {

enum class TZUDaPIXTipoChave { tchNenhuma, tchEmail, tchCPF, tchCNPJ, tchCelular, tchAleatoria };

// Each check returns the empty text when the value passes, else the message.
[[nodiscard]] TZUDaPIXTipoChave IdentificarTipoChavePix(const QString& chave);
[[nodiscard]] QString ValidarChavePix(const QString& chave);
[[nodiscard]] bool ChaveAleatoriaPixValida(const QString& chave);
[[nodiscard]] QString ValidarTxIdPix(const QString& txId, int tamanhoMaximo, int tamanhoMinimo);
[[nodiscard]] QString ValidarIdRecPix(const QString& idRec);
[[nodiscard]] QString ValidarIdSolicRecPix(const QString& idSolicRec);
// A negative code means "not set" and passes.
[[nodiscard]] QString ValidarCodigoISPB(qint64 ispb);
[[nodiscard]] QString ValidarEndToEndIdPix(const QString& endToEndId);
// Two places, "." and no grouping: 2500.5 gives "2500.50".
[[nodiscard]] QString FormatarValorPix(const platform::Decimal& valor);
// CRC-16/CCITT-FALSE over the text's Windows-1252 bytes, as 4 upper-case hex digits.
[[nodiscard]] QString CRC16BRCode(const QString& texto);

} // namespace kiv::payments::pix
