// The keys of the general INI form that hold one field each, as rows: the writer writes them in this order and the
// reader reads the same keys back, so a key is named once for both.
#pragma once

#include "fiscal/nfse/TNFSeGrupos.h"

#include <variant>

namespace kiv::fiscal::nfse::ini {

template <class R>
struct CampoIni {
    const char* chave;
    std::variant<QString R::*, Decimal R::*, int R::*, TnfseSimNao R::*> campo;
};

using ItemIni = TItemServicoCollectionItem;

// An item's values, from the quantity to the last retention.
inline const CampoIni<ItemIni> kItemValores[] = {
    {"Quantidade", &ItemIni::Quantidade},
    {"ValorUnitario", &ItemIni::ValorUnitario},
    {"QtdeDiaria", &ItemIni::QtdeDiaria},
    {"ValorTaxaTurismo", &ItemIni::ValorTaxaTurismo},
    {"AliquotaDeducoes", &ItemIni::AliqDeducoes},
    {"ValorDeducoes", &ItemIni::ValorDeducoes},
    {"xJustDeducao", &ItemIni::xJustDeducao},
    {"AliqReducao", &ItemIni::AliqReducao},
    {"ValorReducao", &ItemIni::ValorReducao},
    {"ValorIss", &ItemIni::ValorISS},
    {"Aliquota", &ItemIni::Aliquota},
    {"BaseCalculo", &ItemIni::BaseCalculo},
    {"DescontoIncondicionado", &ItemIni::DescontoIncondicionado},
    {"DescontoCondicionado", &ItemIni::DescontoCondicionado},
    {"AliqISSST", &ItemIni::AliqISSST},
    {"ValorISSST", &ItemIni::ValorISSST},
    {"ValorBCCSLL", &ItemIni::ValorBCCSLL},
    {"AliqRetCSLL", &ItemIni::AliqRetCSLL},
    {"RetidoCSLL", &ItemIni::RetidoCSLL},
    {"ValorCSLL", &ItemIni::ValorCSLL},
    {"ValorBCPIS", &ItemIni::ValorBCPIS},
    {"AliqRetPIS", &ItemIni::AliqRetPIS},
    {"RetidoPIS", &ItemIni::RetidoPIS},
    {"ValorPIS", &ItemIni::ValorPIS},
    {"ValorBCCOFINS", &ItemIni::ValorBCCOFINS},
    {"AliqRetCOFINS", &ItemIni::AliqRetCOFINS},
    {"RetidoCOFINS", &ItemIni::RetidoCOFINS},
    {"ValorCOFINS", &ItemIni::ValorCOFINS},
    {"ValorBCINSS", &ItemIni::ValorBCINSS},
    {"AliqRetINSS", &ItemIni::AliqRetINSS},
    {"RetidoINSS", &ItemIni::RetidoINSS},
    {"ValorINSS", &ItemIni::ValorINSS},
    {"ValorBCRetIRRF", &ItemIni::ValorBCRetIRRF},
    {"AliqRetIRRF", &ItemIni::AliqRetIRRF},
    {"RetidoIRRF", &ItemIni::RetidoIRRF},
    {"ValorIRRF", &ItemIni::ValorIRRF},
    {"ValorBCCPP", &ItemIni::ValorBCCPP},
    {"AliqRetCPP", &ItemIni::AliqRetCPP},
    {"RetidoCPP", &ItemIni::RetidoCPP},
    {"ValorCPP", &ItemIni::ValorCPP},
};

// An item's taxation after its place of service, to the state's codes.
inline const CampoIni<ItemIni> kItemTributacao[] = {
    {"MunicipioIncidencia", &ItemIni::MunicipioIncidencia},
    {"xMunicipioIncidencia", &ItemIni::xMunicipioIncidencia},
    {"NumeroProcesso", &ItemIni::NumeroProcesso},
    {"InfAdicional", &ItemIni::InfAdicional},
    {"CodigoServicoNacional", &ItemIni::CodigoServicoNacional},
    {"CodigoTributacaoNacional", &ItemIni::CodigoTributacaoNacional},
};

// An item's closing values.
inline const CampoIni<ItemIni> kItemFinais[] = {
    {"DescricaoOutrasRetencoes", &ItemIni::DescricaoOutrasRetencoes},
    {"OutrosDescontos", &ItemIni::OutrosDescontos},
    {"ValorRepasse", &ItemIni::ValorRepasse},
    {"AliquotaSN", &ItemIni::AliquotaSN},
    {"ValorLiquidoNfse", &ItemIni::ValorLiquidoNfse},
    {"IrrfIndenizacao", &ItemIni::IrrfIndenizacao},
    {"RetencoesFederais", &ItemIni::RetencoesFederais},
    {"ValorIPI", &ItemIni::ValorIPI},
    {"ValorInicialCobrado", &ItemIni::ValorInicialCobrado},
    {"ValorFinalCobrado", &ItemIni::ValorFinalCobrado},
};

// The address of the provider, the taker and the intermediary, all but the district.
inline const CampoIni<TEndereco> kEndereco[] = {
    {"CodigoMunicipio", &TEndereco::CodigoMunicipio},
    {"CEP", &TEndereco::CEP},
    {"CodigoPais", &TEndereco::CodigoPais},
    {"xPais", &TEndereco::xPais},
    {"xMunicipio", &TEndereco::xMunicipio},
    {"UF", &TEndereco::UF},
    {"Logradouro", &TEndereco::Endereco},
    {"Numero", &TEndereco::Numero},
    {"Complemento", &TEndereco::Complemento},
};

// A street address's line, in the groups of the national layout that hold one.
template <class E>
inline const CampoIni<E> kLogradouro[] = {
    {"Logradouro", &E::xLgr},
    {"Numero", &E::nro},
    {"Complemento", &E::xCpl},
    {"Bairro", &E::xBairro},
};

// A person of the IBS/CBS groups: the document, then (after the name and address) the contacts and registrations.
inline const CampoIni<TDadosdaPessoa> kPessoaDocumento[] = {
    {"CNPJCPF", &TDadosdaPessoa::CNPJCPF},
    {"NIF", &TDadosdaPessoa::NIF},
};
inline const CampoIni<TDadosdaPessoa> kPessoaContato[] = {
    {"Telefone", &TDadosdaPessoa::fone},
    {"Email", &TDadosdaPessoa::email},
    {"InscricaoMunicipal", &TDadosdaPessoa::IM},
    {"InscricaoEstadual", &TDadosdaPessoa::IE},
    {"xPais", &TDadosdaPessoa::xPais},
    {"TipoServico", &TDadosdaPessoa::TipoServico},
};

// The property of the IBS/CBS groups and its address abroad.
inline const CampoIni<TDadosimovel> kImovel[] = {
    {"inscImobFisc", &TDadosimovel::inscImobFisc},
    {"cCIB", &TDadosimovel::cCIB},
};
inline const CampoIni<TendExt> kEnderecoExterior[] = {
    {"cEndPost", &TendExt::cEndPost},
    {"xCidade", &TendExt::xCidade},
    {"xEstProvReg", &TendExt::xEstProvReg},
};

} // namespace kiv::fiscal::nfse::ini
