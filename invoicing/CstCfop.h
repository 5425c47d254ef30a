// The ICMS situation code and the CFOP of an invoice item.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QString>

namespace kiv::invoicing {

using platform::Decimal;

struct EntradaCst {
    bool nfce = false;
    bool cliente = true;           // billing kind "CLIENTE"
    QString cstDiferenciado;       // forced on every item by the header; empty for none
    bool interestadual = false;
    QString substTributario;       // icmexterno.substtributario of the pair of states
    Decimal aliquotaInterestadual; // icmexterno_origem.aliquota
    Decimal saida12, saida7, saida4;
    QString subsTributarioCliente; // clientes.subs_tributario
    QString consumidorFinal;       // "SIM" / "NAO"
};

// The item's code after the adjustments, from its initial code (the header's forced one or the product's).
[[nodiscard]] QString ajustaCst(const EntradaCst& e, const QString& cstInicial);

struct EntradaCfop {
    bool nfce = false;
    QString operacao;              // "5102" for an NFC-e, the header's natop for an NF-e
    QString cstDiferenciado;
    QString cstProduto;            // the product's own code, before any adjustment
    QString codigo;                // codsituacaotrib.codigo of the adjusted code; empty when not registered
    QString tipoProduto;           // "PRODUÇÃO PRÓPRIA", "COMBUSTÍVEL" or other
    QString consumidorFinal;
    bool interestadual = false;
    QString inscricaoDestino;      // state registration, "ISENTO" or "NAO CONTRIBUINTE"
};

[[nodiscard]] QString escolheCfop(const EntradaCfop& e);

} // namespace kiv::invoicing
