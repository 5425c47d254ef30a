// Manifests the MDF-e tests share (the screen's road manifest, a full road one, air, water and rail), a listing of
// every field of a record for field-by-field comparison, and the outside judges (xmllint, xmlsec1).
#pragma once

#include "fiscal/mdfe/document/TMDFe.h"

#include <QString>
#include <QStringList>

namespace kiv::fiscal::mdfe::testing {

// Keys with a right check digit, made for these manifests (issuer 11222333000181).
inline constexpr const char* kChaveNFe1 = "43260311222333000181550010000001231123456708";
inline constexpr const char* kChaveNFe2 = "43260311222333000181550010000001241223456715";
inline constexpr const char* kChaveNFe3 = "35260211222333000181550010000090011323456720";
inline constexpr const char* kChaveCTe = "43260311222333000181570010000000771423456730";
inline constexpr const char* kChaveMDFeTransp = "43260311222333000181580010000000071523456740";
// The key of the screen's manifest: RS, 2026-03, model 58, series 1, number 15, normal emission, code 48213907.
inline constexpr const char* kChaveManifesto = "43260311222333000181580010000000151482139070";

// As the screen fills it: own cargo on the road, the company's state, NF-e keys by unloading municipality.
void PreencherRodoviarioTela(TMDFe& m);
// Carrier with CT-e, every road group (ANTT data, vouchers, contractors, payments, trailers, seals), insurance,
// predominant product, authorised parties, remarks and technical contact.
void PreencherRodoviarioCompleto(TMDFe& m);
void PreencherAereo(TMDFe& m);
void PreencherAquaviario(TMDFe& m);
void PreencherFerroviario(TMDFe& m);

// Every field of the record, one "path=value" per line, in record order.
QStringList Campos(const TMDFe& m);

// The schema folder of the project's copy of the published package, with its trailing separator.
QString PastaEsquemasMDFe();
// xmllint against a schema file of that folder: empty when valid, else its messages.
QString ErrosXmllint(const QString& xml, const QString& esquema);
// xmlsec1 --verify of a signed text whose `elemento` carries the Id, against the test authority; empty when it holds.
QString ErrosXmlsec(const QString& xml, const QString& elemento);

} // namespace kiv::fiscal::mdfe::testing
