// IPM's DANFSE, the same in every generation: a GET of "/danfse/<key>" answered by the PDF or by the
// town's JSON errors.
#pragma once

#include "fiscal/nfse/TNFSeWebserviceResponse.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace kiv::fiscal::nfse::ipm {

// The path and method of the key's DANFSE; false (X118) without a key.
bool PrepararDanfse(TNFSeObterDANFSEResponse& Response, QString& caminho, QString& metodo);
// The reply: a PDF handed to `salvar` under the key; the town's errors and alerts read from its JSON; a
// "not found" or a reply with neither is X214 and nothing is saved.
void LerDanfse(TNFSeObterDANFSEResponse& Response, const std::function<void(const QString&, const QByteArray&)>& salvar);

} // namespace kiv::fiscal::nfse::ipm
