// The company row's boxes as a table: the page each sits on, its caption, column, kind, offered values,
// width, case, edit mask and the small button beside it. The company settings window is built from it.
#pragma once

#include <span>

namespace kiv::conf_tool::ui {

enum class TipoCampo {
    Texto,
    Lista,      // only the values offered
    Sugestao,   // the values offered, any text typed
    Inteiro,
    Numero,
    Data,
    Codigo,     // a code chosen by its description in a list (valores names the list)
    Senha,      // kept protected, shown masked
};

enum class Caixa { Normal, Maiuscula, Minuscula };

enum class AcaoCampo {
    Nenhuma, Cep, Municipio, Cliente, TipoTitulo, ProdutoOs, Certificado, PastaLer, PastaSalvar, PastaAnexo,
    CorPago, CorVencido,
};

struct CampoEmpresa {
    const char* pagina;     // "Tab/Sub-tab[/Page]"
    const char* legenda;
    const char* coluna;
    TipoCampo tipo = TipoCampo::Texto;
    const char* valores = "";   // "SIM|NAO"; for Codigo the list's name
    int tamanho = 0;
    Caixa caixa = Caixa::Normal;
    const char* mascara = "";
    AcaoCampo acao = AcaoCampo::Nenhuma;
};

[[nodiscard]] std::span<const CampoEmpresa> camposEmpresa();

} // namespace kiv::conf_tool::ui
