// Small records that together walk the writer's branches, and the checks the tests share.
#pragma once

#include "fiscal/nfe/document/TNFe.h"
#include "fiscal/nfe/document/TNFeXmlWriter.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace kiv::fiscal::nfe::testing {

struct Fixture {
    const char* name;  // also the golden file's name
    std::function<void(TNFe&)> fill;
};

void NormalComSTeIPI(TNFe& nfe);
void NFCeSimplesComTroco(TNFe& nfe);
void InterestadualDIFAL(TNFe& nfe);
void Exportacao(TNFe& nfe);
void Combustivel(TNFe& nfe);
void CompraGovernamental(TNFe& nfe);
void EmitenteCNPJAlfanumerico(TNFe& nfe);
void ProdutosEspecificos(TNFe& nfe);
void Importacao(TNFe& nfe);
void AvulsaCanaServicos(TNFe& nfe);
void ReformaTributaria(TNFe& nfe);
void ICMSRegimeNormal(TNFe& nfe);
void DevolucaoSimplesNacional(TNFe& nfe);

// A fixture as the authority's rules take it today: its dates moved to now, a valid registration of the issuer, a
// numeric code the layout allows, the PIS and COFINS totals its items give, "SEM GTIN" for no GTIN, an NFC-e's
// customer without registration. For the tests about what follows the rules (sending, answers, messages).
void ComoAAutoridadeAceita(TNFe& nfe);

const QList<Fixture>& Fixtures();
// The record of the golden file `name` (without ".xml"); null when no record fills it.
const Fixture* FixturePorNome(const QString& name);
// The golden files of the fixture folder, without ".xml", sorted: the list the fixture tests walk.
QStringList ArquivosDeFixture();
std::vector<std::string> NomesDeFixture();  // the same, for test parameters

// A writer with the fixed offset the golden files were reviewed with.
void PrepararWriter(TNFeXmlWriter& w);
// Writes the record; the bytes of the document.
QByteArray Escrever(TNFe& nfe, QStringList* alertas = nullptr);

QString CaminhoDados(const QString& arquivo);
QByteArray LerArquivo(const QString& caminho);

// Schema errors of an unsigned NFe (a dummy, well-formed Signature is put in first); empty when valid. `esquema` is
// the official file that judges the root: the NFe itself, or the processed NF-e (nfeProc).
QString ErrosSchema(const QByteArray& xmlNFe, const char* esquema = "nfe_v4.00.xsd");

} // namespace kiv::fiscal::nfe::testing
