// The keys of the general INI form that hold one field each, as rows: the writer writes them in this order and the
// reader reads the same keys back, so a key is named once for both.
#pragma once

#include "fiscal/nfse/TNFSeGrupos.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"

#include <type_traits>
#include <variant>

namespace kiv::fiscal::nfse::ini {

// The member reached from a record through a chain of member pointers (the last one the field).
template <auto... Ms>
struct Seguir {
    // Ends the recursion of the chain. The specialisation below takes a list with at least one
    // member pointer, so this primary template is chosen only for the empty list, `Seguir<>`, once
    // the pointers have been used up. At that point `x` is no longer the record the caller passed
    // but the field the last pointer reached. X is deduced from the argument, so the same step
    // serves a text, an amount, a date or an enumeration.
    template <class X>
    static X& de(X& x)
    {
        // Hands back the very object received, by reference and without a copy. This matters to
        // the reading side: an assignment to the result of `de` has to land in the caller's
        // record. If this step returned by value, the lvalue references that the accessors below
        // return could not bind to it.
        return x;
    }
};
// Peels one member pointer off the front of the list and leaves the rest to a further
// instantiation. For `Seguir<&TDadosPessoa::Endereco, &TEndereco::CEP>::de(p)`, the first step
// goes on with `p.Endereco`, the second with `p.Endereco.CEP`, and the empty list then returns a
// reference to that CEP. The pointers are template arguments, so the path is fixed at compile time
// and nothing is searched for at run time.
template <auto M, auto... Ms>
struct Seguir<M, Ms...> {
    // X is deduced with its constness, and `auto&` keeps it in the result. A const record
    // therefore gives a const reference to the field, which is what the text function in `codigo`
    // relies on, while a non-const record gives one that can be assigned to. The parameter is a
    // reference to an object that must outlive the result, since what comes back points inside it.
    template <class X>
    static auto& de(X& x)
    {
        // Each pointer has to be a member of the type that the pointer before it reached. `x.*M`
        // checks this while compiling, so a chain with its groups in the wrong order, or with one
        // left out, fails to build instead of reading another field. The groups are reached as
        // direct members: a group held through a pointer could not be followed by this expression.
        return Seguir<Ms...>::de(x.*M);
    }
};

// Declared without a body on purpose of use: just the specialisation for a member pointer has a
// `Registro`. Anything else given as the first link of a chain, such as a free function or a
// number, stops the build at this incomplete type.
template <class>
struct MembroDe;
// Matches the type of a member pointer and keeps its class part. The class is the one that
// declares the member, not necessarily the one written before `::`. For a field inherited from a
// base, `&Derived::field` has the type of a pointer into the base, so `Registro` would be the
// base. An accessor built from such a chain would not fit a row of the derived record, although a
// plain member pointer would still convert.
template <class R, class V>
struct MembroDe<V R::*> {
    using Registro = R;
};
// The record where a chain starts, taken from its first pointer alone. It lets `em`, `dia` and the
// other helpers work out their record by themselves: `&TDadosPessoa::Contato` as first link gives
// TDadosPessoa, whatever follows it. The result has to agree with the record of the table the row
// stands in, because accessors for two different records are unrelated types.
template <auto M>
using RegistroDe = typename MembroDe<decltype(M)>::Registro;
// The type of the field at the end of a chain, found by asking what `Seguir` would return for a
// record. The call stands inside `decltype`, so it is never run and `std::declval` needs no real
// record or default constructor. `de` returns a reference, and without `std::remove_reference_t`
// the alias would name a reference type, which would not match the alternatives listed in
// CampoIni.
template <auto M, auto... Ms>
using ValorDe = std::remove_reference_t<decltype(Seguir<M, Ms...>::de(std::declval<RegistroDe<M>&>()))>;

// A field inside a group of the row's record; a date written as the day alone or with its time; a text whose line
// breaks travel as the provider's marker.
template <class R, class V>
struct Aninhado {
    // One accessor serves both directions: the value is read through the reference, or assigned
    // through it. The price is that it takes a non-const record even where the field is only
    // looked at. It is a plain function pointer, with no state of its own, and it returns a
    // reference into the record passed, valid as long as that record is. CampoIni accepts this
    // struct for QString, Decimal, int and bool fields.
    V& (*ref)(R&);
};
// A separate type and not a flag: the alternative held by the row is what tells the code handling
// it that the text carries the day alone. CampoIni has no alternative for a bare QDateTime member
// pointer, so a date cannot be entered in a table without choosing between this form and DiaEHora.
// Rows such as "dtIni", "dtEmiDoc" and "DataVencimento" use this one.
template <class R>
struct Dia {
    // Gives access to the whole QDateTime, time included. Nothing is cut off here; keeping just
    // the day is a matter for the code that turns the field into text. The field type is fixed, so
    // a chain that ends in something other than a QDateTime does not compile.
    QDateTime& (*ref)(R&);
};
// The form for moments where the hour counts, such as "dhProc", "DataHora" and "CheckIn". Changing
// a row from this form to Dia, or back, changes the alternative it holds and with it the text
// expected under the key. A key that appears in a table for writing and in another for reading
// therefore needs the same form in both.
template <class R>
struct DiaEHora {
    // Has exactly the signature of the accessor in Dia, so the pointer by itself does not say
    // which form the date takes. Code that handles a row has to decide by the struct type before
    // it takes out the pointer; passing on the bare pointer loses the distinction.
    QDateTime& (*ref)(R&);
};
// Keeps a text that may span lines apart from ordinary texts. An INI value ends with its line, so
// a raw break inside it would cut the value short and leave the remainder to be taken as another
// line. A row with a plain QString pointer or an Aninhado does not ask for this treatment; a field
// that can hold line breaks has to be entered in this form.
template <class R>
struct ComQuebras {
    // Reaches the text as the record holds it, with its real line breaks. The exchange of breaks
    // for the marker, and back, is not done by the accessor: the marker belongs to the provider,
    // and this function is given the record alone. The two directions have to use the same
    // provider's marker, or the breaks do not come back.
    QString& (*ref)(R&);
};
// Builds the row entry for a field that lies inside a group of the record. Just the chain is
// written; the record and the field type follow from it. For "NumeroNFSe" in the cancellation
// table the chain has four links, NfseCancelamento, Pedido, IdentificacaoNfse and Numero, and the
// result is an accessor from TNFSeGrupos straight to that number. A field of the record itself
// needs no chain: its member pointer goes in the row directly.
template <auto M, auto... Ms>
constexpr Aninhado<RegistroDe<M>, ValorDe<M, Ms...>> em()
{
    // The lambda captures nothing, which is what allows it to turn into the function pointer that
    // `ref` holds; the chain is baked into it as template arguments, so each chain has its own
    // function. The return type has to be spelled out. With it left out the lambda would return a
    // copy of the field, and its signature would no longer match `V& (*)(R&)`.
    return {[](RegistroDe<M>& r) -> ValorDe<M, Ms...>& { return Seguir<M, Ms...>::de(r); }};
}
// The counterpart of `em` for a date written as a day. Only the record is worked out from the
// chain, because the field type is already settled by Dia. A single link is the usual use here, as
// in `dia<&TEvento::dtIni>()`: even a date that is a direct member has to go through this helper,
// to say which form its text takes.
template <auto M, auto... Ms>
constexpr Dia<RegistroDe<M>> dia()
{
    // The reference leads to the record's own date, so a reader that assigns through it replaces
    // the complete value, the time as well as the day. Whatever time the field held before is not
    // kept by this function.
    return {[](RegistroDe<M>& r) -> QDateTime& { return Seguir<M, Ms...>::de(r); }};
}
// Makes the entry for a date with its time, from a direct member or from one inside a group.
// "DataEmissaoRPS" is a chain of one link, while "DataHora" of the cancellation first goes into
// NfseCancelamento and then to the DataHora of that group; both entries have TNFSeGrupos as their
// record and so can stand in its tables.
template <auto M, auto... Ms>
constexpr DiaEHora<RegistroDe<M>> diaEHora()
{
    // The body is the same as in `dia`; the difference lies wholly in the return type of the
    // enclosing function, which wraps the pointer as DiaEHora. Folding the two helpers into one
    // would therefore need another way to carry the form of the date into the row.
    return {[](RegistroDe<M>& r) -> QDateTime& { return Seguir<M, Ms...>::de(r); }};
}
// Makes the entry for a text with line breaks. "OutrasInformacoes" of the receipt is entered this
// way, through a chain of one link. Like the date helpers, it is needed even for a direct member,
// since a plain `&TNFSeGrupos::OutrasInformacoes` would be accepted by the row as an ordinary
// QString and compile without a warning that the marker is no longer applied.
template <auto M, auto... Ms>
constexpr ComQuebras<RegistroDe<M>> comQuebras()
{
    // The explicit `QString&` has two effects: the lambda returns the field and not a copy, and a
    // chain ending in an amount, a number or a date is refused by the compiler, as no QString
    // reference can bind to it.
    return {[](RegistroDe<M>& r) -> QString& { return Seguir<M, Ms...>::de(r); }};
}

// A field written as a code of a table: its text from the record, and the record's value from the text read (none:
// the key is only written).
template <class R>
struct Codigo {
    // Receives the record as const, unlike the accessors above, because a code has a separate
    // function for each direction. The provider comes with each call and is not stored in the row:
    // the tables are shared by the whole program, while the same value may have one code with one
    // provider and another code with the next. `codigo` always fills this pointer.
    QString (*texto)(const R&, const IZUDaNFSeXProvider&);
    // Null marks a key that is written and not read back, so the pointer has to be tested before
    // it is called. The function returns nothing: it stores a value in the record and gives no
    // sign of whether the text was a known code. A caller that must tell the two apart has to look
    // at the text itself.
    void (*ler)(R&, const QString&, const IZUDaNFSeXProvider&) = nullptr;
};

// The code's text by a table of the provider's (a member function) or of the layout's.
template <auto F, class V>
QString textoDoCodigo(const IZUDaNFSeXProvider& p, const V& v)
{
    // Both kinds of converter are accepted under one name. `&IZUDaNFSeXProvider::TributacaoToStr`
    // is a member function and is called on `p`, so the answer is that provider's; `UnidadeToStr`
    // is a free function and gives the same code whoever the provider is. The test has to be `if
    // constexpr`: the branch not taken does not compile for the other kind, and it is discarded
    // during instantiation. `p` is const, so the member function has to be const too.
    if constexpr (std::is_member_function_pointer_v<decltype(F)>)
        return (p.*F)(v);
    else
        return F(v);
}
// The opposite of `textoDoCodigo`, for three shapes of converter: a member function of the
// provider with `ok` and the text, a free function with the same two arguments, and a free
// function that takes the text alone. The return type is deduced from the single branch that
// remains after the others are discarded, so it is the enumeration of the converter given. The
// text is passed on untouched; trimming or padding, if a code needs it, is up to the converter.
template <auto F>
auto valorDoCodigo(const IZUDaNFSeXProvider& p, const QString& s)
{
    // The converters with two arguments need somewhere to report to, but the flag goes no further
    // than this function. An unknown code therefore yields whatever value its converter returns in
    // that case. For a converter built on `detail::valorDe` that is the value of the first reading
    // row: with rows for "1" and "2", the text "9" gives the value of "1". The order of the rows
    // in such a table thus decides what an unknown code becomes.
    bool ok = false;
    // A member function has to be recognised first. It cannot be invoked without an object, so the
    // test on `bool&` and `const QString&` below is false for it, and it would drop to the last
    // branch, which does not compile for it. The last branch is for converters that have no `ok`
    // to report through; an exception raised by one is not caught here and reaches the caller of
    // `ler`.
    if constexpr (std::is_member_function_pointer_v<decltype(F)>)
        return (p.*F)(ok, s);
    else if constexpr (std::is_invocable_v<decltype(F), bool&, const QString&>)
        return F(ok, s);
    else
        return F(s);
}

// Joins two converters and a chain into one row entry. The arguments come in a fixed order: value
// to text, text to value, then the path to the field. For the taker's "EnderecoInformado" they are
// SimNaoOpcToStr, StrToSimNaoOpc, and the links Endereco and EnderecoInformado, which gives an
// entry for TDadosTomador. Passing `nullptr` as the second converter makes the key write-only. The
// two converters have to belong to the same enumeration as the field, which the compiler checks
// when it builds the functions.
template <auto ParaTexto, auto DeTexto, auto M, auto... Ms>
constexpr Codigo<RegistroDe<M>> codigo()
{
    using R = RegistroDe<M>;
    // Only the first member of the entry is given here; `ler` stays null through its default
    // initialiser until the step below sets it. The lambda gets its converters and chain from the
    // template arguments and captures nothing, as the function pointer in Codigo requires.
    Codigo<R> c{[](const R& r, const IZUDaNFSeXProvider& p) {
        // The record is const here, so `Seguir` yields a const reference and the field cannot be
        // changed by writing it out. In the taker's example the path leads to
        // `r.Endereco.EnderecoInformado`, and that value then goes to `SimNaoOpcToStr` on the
        // provider. A value without a code gives whatever text the converter answers, which is the
        // empty one for tables read by `detail::codigoDe`.
        return textoDoCodigo<ParaTexto>(p, Seguir<M, Ms...>::de(r));
    }};
    // A `nullptr` argument has the type `std::nullptr_t`, and that is how a write-only key is
    // recognised. The test is made at compile time because the reading lambda could not even be
    // built for it: `valorDoCodigo<nullptr>` would try to call a null pointer constant. With the
    // branch discarded, `ler` keeps its null value.
    if constexpr (!std::is_null_pointer_v<decltype(DeTexto)>)
        c.ler = [](R& r, const QString& s, const IZUDaNFSeXProvider& p) {
            // Overwrites the field with the result of the conversion, also when the text was not a
            // known code, so a value set earlier in the record does not survive the call. Code
            // that wants to keep the earlier value has to avoid calling `ler` at all. If the
            // converter throws, the assignment does not take place and the field stays as it was.
            Seguir<M, Ms...>::de(r) = valorDoCodigo<DeTexto>(p, s);
        };
    // The entry is returned by value and amounts to two function pointers. It owns nothing and
    // refers to no record or provider, so it can be copied into the variant of a row and used for
    // as many records as needed, each passed in at the call.
    return c;
}

// Ties one key to one field of the record R. A row names no section, which is why a key such as
// "Bairro" can occur in the tables of several parties: the code that uses a table chooses the
// section and the record. Within a table the order of the rows is the order of the keys. Two keys
// may lead to one field, as "BaseCalculo" and "vBC" do in the two tables of TValoresNfse; if both
// are read, the value stored last remains. The default is text in the key's own form, and may
// differ between tables: "TipoLancamento" has "N" for an item and "P" for the service.
template <class R>
struct CampoIni {
    // The key exactly as it stands in the INI text, held as a pointer to a string literal that the
    // row does not own. It is part of the file format and independent of the member's name:
    // "Logradouro" leads to `TEndereco::Endereco` and "CodServico" to `CodServ`. Renaming a member
    // is therefore harmless to existing files, while changing a key stops their values from being
    // found under it. Spelling varies between tables, as in "ISSRetido" for an item and
    // "IssRetido" for the intermediary.
    const char* chave;
    // The type of the initialiser picks the alternative, and the alternative decides how the text
    // is made and read. Five are direct members, four are fields inside a group, and the rest are
    // the two date forms, the text with breaks and the code. TnfseSimNao is accepted only as a
    // direct member, so such a field inside a group has to go through `codigo`. The thirteen types
    // differ from one another, so an alternative can be asked for by type. A field of a new type
    // needs an alternative here and its handling wherever rows are visited.
    std::variant<QString R::*, Decimal R::*, int R::*, TnfseSimNao R::*, bool R::*, Aninhado<R, QString>,
                 Aninhado<R, Decimal>, Aninhado<R, int>, Aninhado<R, bool>, Dia<R>, DiaEHora<R>, ComQuebras<R>,
                 Codigo<R>>
        campo;
    // What the reader takes when the key is missing, for the codes and the yes/no fields.
    const char* padrao = "";
};

using ItemIni = TItemServicoCollectionItem;

// An item's unit and values, from the quantity to the last retention.
inline const CampoIni<ItemIni> kItemValores[] = {
    {"TipoUnidade", codigo<UnidadeToStr, StrToUnidade, &ItemIni::TipoUnidade>(), "2"},
    {"Unidade", &ItemIni::Unidade},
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

// An item's service code, retention and taxation, to how it is entered.
inline const CampoIni<ItemIni> kItemTributacao[] = {
    {"xNBS", &ItemIni::xNBS},
    {"CodigoInterContr", &ItemIni::CodigoInterContr},
    {"ResponsavelRetencao",
     codigo<&IZUDaNFSeXProvider::ResponsavelRetencaoToStr, &IZUDaNFSeXProvider::StrToResponsavelRetencao,
            &ItemIni::ResponsavelRetencao>()},
    {"ExigibilidadeISS",
     codigo<&IZUDaNFSeXProvider::ExigibilidadeISSToStr, &IZUDaNFSeXProvider::StrToExigibilidadeISS,
            &ItemIni::ExigibilidadeISS>(), "1"},
    {"MunicipioIncidencia", &ItemIni::MunicipioIncidencia},
    {"xMunicipioIncidencia", &ItemIni::xMunicipioIncidencia},
    {"NumeroProcesso", &ItemIni::NumeroProcesso},
    {"InfAdicional", &ItemIni::InfAdicional},
    {"CodigoServicoNacional", &ItemIni::CodigoServicoNacional},
    {"CodigoTributacaoNacional", &ItemIni::CodigoTributacaoNacional},
    {"TribMunPrestador", &ItemIni::TribMunPrestador, "1"},
    {"SituacaoTributaria", &ItemIni::SituacaoTributaria},
    {"ValorISSRetido", &ItemIni::ValorISSRetido},
    {"ValorTributavel", &ItemIni::ValorTributavel},
    {"CodCNO", &ItemIni::CodCNO},
    {"TotalAproxTribServ", &ItemIni::totalAproxTribServ},
    {"xCodigoTributacaoMunicipio", &ItemIni::xCodigoTributacaoMunicipio},
    {"IdentifNaoExigibilidade", &ItemIni::IdentifNaoExigibilidade},
    {"TipoLancamento", codigo<TipoLancamentoToStr, StrToTipoLancamento, &ItemIni::TipoLancamento>(), "N"},
    {"Operacao", codigo<OperacaoToStr, StrToOperacao, &ItemIni::Operacao>(), "1"},
    {"Tributacao",
     codigo<&IZUDaNFSeXProvider::TributacaoToStr, &IZUDaNFSeXProvider::StrToTributacao, &ItemIni::Tributacao>()},
    {"CFPS", &ItemIni::CFPS},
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
// Kept apart from kPessoaDocumento because the person's name and address come between the two;
// joining the tables would change the order of the keys. The keys use longer names than the
// members they reach, such as "Telefone" for `fone`, "InscricaoMunicipal" for `IM` and
// "InscricaoEstadual" for `IE`. The "xPais" here is a field of the person itself and not of its
// address.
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
// A table of its own because a table holds fields of a single record type, and these belong to
// TendExt and not to TDadosimovel. The field `xCidade` has the key "xCidade" here, while
// kPessoaLocal reaches the same member of a person's foreign address under the key "xMunicipio".
// The two tables are thus not interchangeable, and a change to the keys of one does not carry over
// to the other.
inline const CampoIni<TendExt> kEnderecoExterior[] = {
    {"cEndPost", &TendExt::cEndPost},
    {"xCidade", &TendExt::xCidade},
    {"xEstProvReg", &TendExt::xEstProvReg},
};

// The invoice's identification by the national layout.
inline const CampoIni<TinfNFSe> kInfNFSe[] = {
    {"Id", &TinfNFSe::ID},
    {"xLocEmi", &TinfNFSe::xLocEmi},
    {"xLocPrestacao", &TinfNFSe::xLocPrestacao},
    {"nNFSe", &TinfNFSe::nNFSe},
    {"cLocIncid", &TinfNFSe::cLocIncid},
    {"xLocIncid", &TinfNFSe::xLocIncid},
    {"xTribNac", &TinfNFSe::xTribNac},
    {"xTribMun", &TinfNFSe::xTribMun},
    {"xNBS", &TinfNFSe::xNBS},
    {"verAplic", &TinfNFSe::verAplic},
    {"ambGer", codigo<ambGerToStr, StrToambGer, &TinfNFSe::ambGer>()},
    {"tpEmis", codigo<tpEmisToStr, StrTotpEmis, &TinfNFSe::tpEmis>()},
    {"procEmi", codigo<procEmiToStr, StrToprocEmi, &TinfNFSe::procEmi>()},
    {"cStat", &TinfNFSe::cStat},
    {"dhProc", diaEHora<&TinfNFSe::dhProc>()},
    {"nDFSe", &TinfNFSe::nDFSe},
};

// The invoice's credit, links and printed form.
inline const CampoIni<TNFSeGrupos> kNFSeDados[] = {
    {"ValorCredito", &TNFSeGrupos::ValorCredito},
    {"ChaveAcesso", &TNFSeGrupos::ChaveAcesso},
    {"Link", &TNFSeGrupos::Link},
    {"DescricaoCodigoTributacaoMunicipio", &TNFSeGrupos::DescricaoCodigoTributacaoMunicipio},
    {"refNF", &TNFSeGrupos::refNF},
    {"TipoEmissao", codigo<TipoEmissaoToStr, StrToTipoEmissao, &TNFSeGrupos::TipoEmissao>()},
    {"EmpreitadaGlobal", codigo<EmpreitadaGlobalToStr, StrToEmpreitadaGlobal, &TNFSeGrupos::EmpreitadaGlobal>()},
    {"ModeloNFSe", &TNFSeGrupos::ModeloNFSe},
    {"Canhoto", codigo<CanhotoToStr, StrToCanhoto, &TNFSeGrupos::Canhoto>()},
};

// The issuer of an invoice.
inline const CampoIni<TDadosPessoa> kEmitente[] = {
    {"CNPJCPF", em<&TDadosPessoa::Identificacao, &TIdentificacao::CpfCnpj>()},
    {"InscricaoMunicipal", em<&TDadosPessoa::Identificacao, &TIdentificacao::InscricaoMunicipal>()},
    {"RazaoSocial", &TDadosPessoa::RazaoSocial},
    {"NomeFantasia", &TDadosPessoa::NomeFantasia},
    {"Logradouro", em<&TDadosPessoa::Endereco, &TEndereco::Endereco>()},
    {"Numero", em<&TDadosPessoa::Endereco, &TEndereco::Numero>()},
    {"Complemento", em<&TDadosPessoa::Endereco, &TEndereco::Complemento>()},
    {"Bairro", em<&TDadosPessoa::Endereco, &TEndereco::Bairro>()},
    {"CodigoMunicipio", em<&TDadosPessoa::Endereco, &TEndereco::CodigoMunicipio>()},
    {"CEP", em<&TDadosPessoa::Endereco, &TEndereco::CEP>()},
    {"xMunicipio", em<&TDadosPessoa::Endereco, &TEndereco::xMunicipio>()},
    {"UF", em<&TDadosPessoa::Endereco, &TEndereco::UF>()},
    {"Telefone", em<&TDadosPessoa::Contato, &TContato::Telefone>()},
    {"Email", em<&TDadosPessoa::Contato, &TContato::Email>()},
};

// The invoice's own values.
inline const CampoIni<TValoresNfse> kValoresNFSe[] = {
    {"BaseCalculo", &TValoresNfse::BaseCalculo},
    {"Aliquota", &TValoresNfse::Aliquota},
    {"ValorLiquidoNfse", &TValoresNfse::ValorLiquidoNfse},
    {"ValorIss", &TValoresNfse::ValorIss},
};

// The values by the national layout.
inline const CampoIni<TValoresNfse> kValoresInfNFSe[] = {
    {"vCalcDR", &TValoresNfse::vCalcDR},
    {"tpBM", &TValoresNfse::tpBM},
    {"vCalcBM", &TValoresNfse::vCalcBM},
    {"vBC", &TValoresNfse::BaseCalculo},
    {"pAliqAplic", &TValoresNfse::Aliquota},
    {"vISSQN", &TValoresNfse::ValorIss},
    {"vTotalRet", &TValoresNfse::vTotalRet},
    {"vLiq", &TValoresNfse::ValorLiquidoNfse},
};

// The cancellation of an invoice.
inline const CampoIni<TNFSeGrupos> kCancelamento[] = {
    {"MotivoCancelamento", &TNFSeGrupos::MotivoCancelamento},
    {"JustificativaCancelamento", &TNFSeGrupos::JustificativaCancelamento},
    {"CodigoCancelamento", &TNFSeGrupos::CodigoCancelamento},
    {"NumeroNFSe",
     em<&TNFSeGrupos::NfseCancelamento, &TConfirmacaoCancelamento::Pedido, &TPedidoCancelamento::IdentificacaoNfse,
        &TIdentificacaoNfse::Numero>()},
    {"CNPJ",
     em<&TNFSeGrupos::NfseCancelamento, &TConfirmacaoCancelamento::Pedido, &TPedidoCancelamento::IdentificacaoNfse,
        &TIdentificacaoNfse::Cnpj>()},
    {"InscricaoMunicipal",
     em<&TNFSeGrupos::NfseCancelamento, &TConfirmacaoCancelamento::Pedido, &TPedidoCancelamento::IdentificacaoNfse,
        &TIdentificacaoNfse::InscricaoMunicipal>()},
    {"CodigoMunicipio",
     em<&TNFSeGrupos::NfseCancelamento, &TConfirmacaoCancelamento::Pedido, &TPedidoCancelamento::IdentificacaoNfse,
        &TIdentificacaoNfse::CodigoMunicipio>()},
    {"CodCancel",
     em<&TNFSeGrupos::NfseCancelamento, &TConfirmacaoCancelamento::Pedido, &TPedidoCancelamento::CodigoCancelamento>()},
    {"Sucesso", em<&TNFSeGrupos::NfseCancelamento, &TConfirmacaoCancelamento::Sucesso>(), "1"},
    {"DataHora", diaEHora<&TNFSeGrupos::NfseCancelamento, &TConfirmacaoCancelamento::DataHora>()},
};

// The receipt's identification and issue.
inline const CampoIni<TNFSeGrupos> kRps[] = {
    {"Numero", em<&TNFSeGrupos::IdentificacaoRps, &TIdentificacaoRps::Numero>()},
    {"Serie", em<&TNFSeGrupos::IdentificacaoRps, &TIdentificacaoRps::Serie>()},
    {"DataEmissaoRPS", diaEHora<&TNFSeGrupos::DataEmissaoRps>()},
    {"Competencia", diaEHora<&TNFSeGrupos::Competencia>()},
    {"verAplic", &TNFSeGrupos::verAplic},
    {"tpEmit", codigo<tpEmitToStr, StrTotpEmit, &TNFSeGrupos::tpEmit>()},
    {"cMotivoEmisTI", codigo<cMotivoEmisTIToStr, StrTocMotivoEmisTI, &TNFSeGrupos::cMotivoEmisTI>()},
    {"cLocEmi", &TNFSeGrupos::cLocEmi},
    {"SituacaoTrib",
     codigo<&IZUDaNFSeXProvider::SituacaoTribToStr, &IZUDaNFSeXProvider::StrToSituacaoTrib,
            &TNFSeGrupos::SituacaoTrib>()},
    {"Producao", &TNFSeGrupos::Producao},
    {"Status",
     codigo<&IZUDaNFSeXProvider::StatusRPSToStr, &IZUDaNFSeXProvider::StrToStatusRPS, &TNFSeGrupos::StatusRps>()},
    {"OutrasInformacoes", comQuebras<&TNFSeGrupos::OutrasInformacoes>()},
    {"TipoTributacaoRps",
     codigo<&IZUDaNFSeXProvider::TipoTributacaoRPSToStr, &IZUDaNFSeXProvider::StrToTipoTributacaoRPS,
            &TNFSeGrupos::TipoTributacaoRPS>()},
    {"TipoRecolhimento", &TNFSeGrupos::TipoRecolhimento},
    {"SeriePrestacao", &TNFSeGrupos::SeriePrestacao},
    {"IdentificacaoRemessa", &TNFSeGrupos::IdentificacaoRemessa},
    {"Tipo",
     codigo<&IZUDaNFSeXProvider::TipoRPSToStr, &IZUDaNFSeXProvider::StrToTipoRPS,
            &TNFSeGrupos::IdentificacaoRps, &TIdentificacaoRps::Tipo>()},
};

// The receipt's nature, tax loads and the fields of single providers.
inline const CampoIni<TNFSeGrupos> kRpsTributacao[] = {
    {"NaturezaOperacao", codigo<NaturezaOperacaoToStr, StrToNaturezaOperacao, &TNFSeGrupos::NaturezaOperacao>()},
    {"PercentualCargaTributariaMunicipal", &TNFSeGrupos::PercentualCargaTributariaMunicipal},
    {"ValorCargaTributariaMunicipal", &TNFSeGrupos::ValorCargaTributariaMunicipal},
    {"PercentualCargaTributariaEstadual", &TNFSeGrupos::PercentualCargaTributariaEstadual},
    {"ValorCargaTributariaEstadual", &TNFSeGrupos::ValorCargaTributariaEstadual},
    {"RegRec", codigo<RegRecToStr, StrToRegRec, &TNFSeGrupos::RegRec>()},
    {"FrmRec", codigo<FrmRecToStr, StrToFrmRec, &TNFSeGrupos::FrmRec>()},
    {"InformacoesComplementares", &TNFSeGrupos::InformacoesComplementares},
    {"Situacao", &TNFSeGrupos::Situacao},
    {"EqptoRecibo", &TNFSeGrupos::EqptoRecibo},
    {"TipoNota", &TNFSeGrupos::TipoNota},
    {"SiglaUF", &TNFSeGrupos::SiglaUF},
    {"EspecieDocumento", &TNFSeGrupos::EspecieDocumento},
    {"SerieTalonario", &TNFSeGrupos::SerieTalonario},
    {"FormaPagamento", &TNFSeGrupos::FormaPagamento},
    {"NumeroParcelas", &TNFSeGrupos::NumeroParcelas},
    {"id_sis_legado", &TNFSeGrupos::id_sis_legado},
    {"DeducaoMateriais", &TNFSeGrupos::DeducaoMateriais},
};

// A party's documents and registrations.
inline const CampoIni<TIdentificacao> kIdentificacao[] = {
    {"CNPJCPF", &TIdentificacao::CpfCnpj},
    {"InscricaoMunicipal", &TIdentificacao::InscricaoMunicipal},
    {"InscricaoEstadual", &TIdentificacao::InscricaoEstadual},
    {"NIF", &TIdentificacao::Nif},
    {"cNaoNIF", codigo<NaoNIFToStr, StrToNaoNIF, &TIdentificacao::cNaoNIF>(), "0"},
    {"CAEPF", &TIdentificacao::CAEPF},
};

// The provider's names.
inline const CampoIni<TDadosPrestador> kPrestadorNome[] = {
    {"RazaoSocial", &TDadosPrestador::RazaoSocial},
    {"NomeFantasia", &TDadosPrestador::NomeFantasia},
    {"TipoLogradouro", em<&TDadosPrestador::Endereco, &TEndereco::TipoLogradouro>()},
};

// The provider's district and contacts.
inline const CampoIni<TDadosPrestador> kPrestadorContato[] = {
    {"Bairro", em<&TDadosPrestador::Endereco, &TEndereco::Bairro>()},
    {"DDD", em<&TDadosPrestador::Contato, &TContato::DDD>()},
    {"Telefone", em<&TDadosPrestador::Contato, &TContato::Telefone>()},
    {"Email", em<&TDadosPrestador::Contato, &TContato::Email>()},
    {"xSite", em<&TDadosPrestador::Contato, &TContato::xSite>()},
};

// The provider's tax regime.
inline const CampoIni<TNFSeGrupos> kPrestadorRegime[] = {
    {"opSimpNac", codigo<OptanteSNToStr, StrToOptanteSN, &TNFSeGrupos::OptanteSN>()},
    {"OptanteSN", &TNFSeGrupos::OptanteSimplesNacional},
    {"OptanteMEISimei", &TNFSeGrupos::OptanteMEISimei},
    {"RegimeApuracaoSN", codigo<RegimeApuracaoSNToStr, StrToRegimeApuracaoSN, &TNFSeGrupos::RegimeApuracaoSN>()},
    {"RegimeEspTrib",
     codigo<&IZUDaNFSeXProvider::RegimeEspecialTributacaoToStr, &IZUDaNFSeXProvider::StrToRegimeEspecialTributacao,
            &TNFSeGrupos::RegimeEspecialTributacao>()},
};

// The taker's foreign document and names.
inline const CampoIni<TDadosTomador> kTomadorNome[] = {
    {"DocEstrangeiro", em<&TDadosTomador::IdentificacaoTomador, &TIdentificacao::DocEstrangeiro>()},
    {"RazaoSocial", &TDadosTomador::RazaoSocial},
    {"NomeFantasia", &TDadosTomador::NomeFantasia},
    {"EnderecoInformado",
     codigo<&IZUDaNFSeXProvider::SimNaoOpcToStr, &IZUDaNFSeXProvider::StrToSimNaoOpc,
            &TDadosTomador::Endereco, &TEndereco::EnderecoInformado>()},
    {"TipoLogradouro", em<&TDadosTomador::Endereco, &TEndereco::TipoLogradouro>()},
};

// The taker's district, contacts and flags.
inline const CampoIni<TDadosTomador> kTomadorContato[] = {
    {"Bairro", em<&TDadosTomador::Endereco, &TEndereco::Bairro>()},
    {"TipoBairro", em<&TDadosTomador::Endereco, &TEndereco::TipoBairro>()},
    {"PontoReferencia", em<&TDadosTomador::Endereco, &TEndereco::PontoReferencia>()},
    {"TipoTelefone", em<&TDadosTomador::Contato, &TContato::TipoTelefone>()},
    {"DDD", em<&TDadosTomador::Contato, &TContato::DDD>()},
    {"Telefone", em<&TDadosTomador::Contato, &TContato::Telefone>()},
    {"Email", em<&TDadosTomador::Contato, &TContato::Email>()},
    {"AtualizaTomador", &TDadosTomador::AtualizaTomador, "1"},
    {"TomadorExterior", &TDadosTomador::TomadorExterior, "2"},
};

// A party's documents, without the state registration.
inline const CampoIni<TIdentificacao> kIdentificacaoSemIE[] = {
    {"CNPJCPF", &TIdentificacao::CpfCnpj},
    {"InscricaoMunicipal", &TIdentificacao::InscricaoMunicipal},
    {"NIF", &TIdentificacao::Nif},
    {"cNaoNIF", codigo<NaoNIFToStr, StrToNaoNIF, &TIdentificacao::cNaoNIF>(), "0"},
    {"CAEPF", &TIdentificacao::CAEPF},
};

// The intermediary's district, contacts and retention.
inline const CampoIni<TDadosIntermediario> kIntermediarioContato[] = {
    {"Bairro", em<&TDadosIntermediario::Endereco, &TEndereco::Bairro>()},
    {"Telefone", em<&TDadosIntermediario::Contato, &TContato::Telefone>()},
    {"Email", em<&TDadosIntermediario::Contato, &TContato::Email>()},
    {"IssRetido",
     codigo<&IZUDaNFSeXProvider::SituacaoTributariaToStr, &IZUDaNFSeXProvider::StrToSituacaoTributaria,
            &TDadosIntermediario::IssRetido>()},
};

// An item's service codes.
inline const CampoIni<ItemIni> kItemDescricao[] = {
    {"ItemListaServico", &ItemIni::ItemListaServico},
    {"xItemListaServico", &ItemIni::xItemListaServico},
    {"CodServico", &ItemIni::CodServ},
    {"codLCServico", &ItemIni::CodLCServ},
};

// An item's total and its place of service.
inline const CampoIni<ItemIni> kItemTotal[] = {
    {"ValorRecebido", &ItemIni::ValorRecebido},
    {"ValorTotal", &ItemIni::ValorTotal},
    {"Tributavel", &ItemIni::Tributavel},
    {"CodMunPrestacao", &ItemIni::CodMunPrestacao},
    {"CodigoPais", &ItemIni::CodigoPais},
    {"CodigoTributacaoMunicipio", &ItemIni::CodigoTributacaoMunicipio},
};

// An item's place and way of service and its retention.
inline const CampoIni<ItemIni> kItemPrestacao[] = {
    {"FonteCargaTributaria", &ItemIni::FonteCargaTributaria},
    {"PrestadoEmViasPublicas", &ItemIni::PrestadoEmViasPublicas, "0"},
    {"LocalPrestacao", codigo<LocalPrestacaoToStr, StrToLocalPrestacao, &ItemIni::LocalPrestacao>(), "1"},
    {"xFormaPagamento", &ItemIni::xFormaPagamento},
    {"cClassTrib", &ItemIni::cClassTrib},
    {"INDOP", &ItemIni::INDOP},
    {"ISSRetido",
     codigo<&IZUDaNFSeXProvider::SituacaoTributariaToStr, &IZUDaNFSeXProvider::StrToSituacaoTributaria,
            &ItemIni::IssRetido>()},
};

// The place of an item's service.
inline const CampoIni<TEndereco> kEnderecoServico[] = {
    {"EnderecoInformado",
     codigo<&IZUDaNFSeXProvider::SimNaoOpcToStr, &IZUDaNFSeXProvider::StrToSimNaoOpc, &TEndereco::EnderecoInformado>()},
    {"TipoLogradouro", &TEndereco::TipoLogradouro},
    {"Endereco", &TEndereco::Endereco},
    {"Numero", &TEndereco::Numero},
    {"Complemento", &TEndereco::Complemento},
    {"TipoBairro", &TEndereco::TipoBairro},
    {"Bairro", &TEndereco::Bairro},
    {"CodigoMunicipio", &TEndereco::CodigoMunicipio},
    {"UF", &TEndereco::UF},
    {"CEP", &TEndereco::CEP},
    {"xMunicipio", &TEndereco::xMunicipio},
    {"CodigoPais", &TEndereco::CodigoPais},
    {"xPais", &TEndereco::xPais},
    {"PontoReferencia", &TEndereco::PontoReferencia},
};

// A document of a deduction or reduction.
inline const CampoIni<TDocDeducaoCollectionItem> kDocDeducao[] = {
    {"chNFSe", &TDocDeducaoCollectionItem::chNFSe},
    {"chNFe", &TDocDeducaoCollectionItem::chNFe},
    {"nDocFisc", &TDocDeducaoCollectionItem::nDocFisc},
    {"nDoc", &TDocDeducaoCollectionItem::nDoc},
    {"tpDedRed",
     codigo<&IZUDaNFSeXProvider::tpDedRedToStr, &IZUDaNFSeXProvider::StrTotpDedRed,
            &TDocDeducaoCollectionItem::tpDedRed>()},
    {"xDescOutDed", &TDocDeducaoCollectionItem::xDescOutDed},
    {"dtEmiDoc", dia<&TDocDeducaoCollectionItem::dtEmiDoc>()},
    {"vDedutivelRedutivel", &TDocDeducaoCollectionItem::vDedutivelRedutivel},
    {"vDeducaoReducao", &TDocDeducaoCollectionItem::vDeducaoReducao},
    {"cMunNFSeMun", em<&TDocDeducaoCollectionItem::NFSeMun, &TNFSeMun::cMunNFSeMun>()},
    {"nNFSeMun", em<&TDocDeducaoCollectionItem::NFSeMun, &TNFSeMun::nNFSeMun>()},
    {"cVerifNFSeMun", em<&TDocDeducaoCollectionItem::NFSeMun, &TNFSeMun::cVerifNFSeMun>()},
    {"nNFS", em<&TDocDeducaoCollectionItem::NFNFS, &TNFNFS::nNFS>()},
    {"modNFS", em<&TDocDeducaoCollectionItem::NFNFS, &TNFNFS::modNFS>()},
    {"serieNFS", em<&TDocDeducaoCollectionItem::NFNFS, &TNFNFS::serieNFS>()},
};

// The supplier of a deduction's document: name, address and contacts.
inline const CampoIni<TInfoPessoa> kFornecedor[] = {
    {"RazaoSocial", &TInfoPessoa::RazaoSocial},
    {"CEP", em<&TInfoPessoa::Endereco, &TEndereco::CEP>()},
    {"xMunicipio", em<&TInfoPessoa::Endereco, &TEndereco::xMunicipio>()},
    {"UF", em<&TInfoPessoa::Endereco, &TEndereco::UF>()},
    {"Logradouro", em<&TInfoPessoa::Endereco, &TEndereco::Endereco>()},
    {"Numero", em<&TInfoPessoa::Endereco, &TEndereco::Numero>()},
    {"Complemento", em<&TInfoPessoa::Endereco, &TEndereco::Complemento>()},
    {"Bairro", em<&TInfoPessoa::Endereco, &TEndereco::Bairro>()},
    {"Telefone", em<&TInfoPessoa::Contato, &TContato::Telefone>()},
    {"Email", em<&TInfoPessoa::Contato, &TContato::Email>()},
};

// The municipal taxation.
inline const CampoIni<TtribMun> kTribMun[] = {
    {"tribISSQN", codigo<tribISSQNToStr, StrTotribISSQN, &TtribMun::tribISSQN>()},
    {"cPaisResult", &TtribMun::cPaisResult},
    {"nBM", &TtribMun::nBM},
    {"vRedBCBM", &TtribMun::vRedBCBM},
    {"pRedBCBM", &TtribMun::pRedBCBM},
    {"tpSusp", codigo<tpSuspToStr, StrTotpSusp, &TtribMun::tpSusp>()},
    {"nProcesso", &TtribMun::nProcesso},
    {"tpImunidade", codigo<tpImunidadeToStr, StrTotpImunidade, &TtribMun::tpImunidade>()},
    {"pAliq", &TtribMun::pAliq},
    {"tpRetISSQN", codigo<tpRetISSQNToStr, StrTotpRetISSQN, &TtribMun::tpRetISSQN>()},
};

// The federal taxation.
inline const CampoIni<TtribFed> kTribFederal[] = {
    {"CST", codigo<CSTToStr, StrToCST, &TtribFed::CST>()},
    {"vBCPisCofins", &TtribFed::vBCPisCofins},
    {"pAliqPis", &TtribFed::pAliqPis},
    {"pAliqCofins", &TtribFed::pAliqCofins},
    {"vPis", &TtribFed::vPis},
    {"vCofins", &TtribFed::vCofins},
    {"tpRetPisCofins", codigo<tpRetPisCofinsToStr, StrTotpRetPisCofins, &TtribFed::tpRetPisCofins>()},
    {"vRetCP", &TtribFed::vRetCP},
    {"vRetIRRF", &TtribFed::vRetIRRF},
    {"vRetCSLL", &TtribFed::vRetCSLL},
    {"vBCPIRRF", &TtribFed::vBCPIRRF},
    {"vBCCSLL", &TtribFed::vBCCSLL},
    {"vBCPCP", &TtribFed::vBCPCP},
};

// The approximate tax totals.
inline const CampoIni<TtotTrib> kTotTrib[] = {
    {"indTotTrib", codigo<indTotTribToStr, StrToindTotTrib, &TtotTrib::indTotTrib>()},
    {"pTotTribSN", &TtotTrib::pTotTribSN},
    {"vTotTribFed", &TtotTrib::vTotTribFed},
    {"vTotTribEst", &TtotTrib::vTotTribEst},
    {"vTotTribMun", &TtotTrib::vTotTribMun},
    {"pTotTribFed", &TtotTrib::pTotTribFed},
    {"pTotTribEst", &TtotTrib::pTotTribEst},
    {"pTotTribMun", &TtotTrib::pTotTribMun},
};

// A deduction of the service's value.
inline const CampoIni<TDeducaoCollectionItem> kDeducao[] = {
    {"TipoDeducao",
     codigo<&IZUDaNFSeXProvider::TipoDeducaoToStr, &IZUDaNFSeXProvider::StrToTipoDeducao,
            &TDeducaoCollectionItem::TipoDeducao>()},
    {"CNPJCPF", &TDeducaoCollectionItem::CpfCnpjReferencia},
    {"NumeroNFReferencia", &TDeducaoCollectionItem::NumeroNFReferencia},
    {"ValorTotalReferencia", &TDeducaoCollectionItem::ValorTotalReferencia},
    {"PercentualDeduzir", &TDeducaoCollectionItem::PercentualDeduzir},
    {"ValorDeduzir", &TDeducaoCollectionItem::ValorDeduzir},
    {"DeducaoPor",
     codigo<&IZUDaNFSeXProvider::DeducaoPorToStr, &IZUDaNFSeXProvider::StrToDeducaoPor,
            &TDeducaoCollectionItem::DeducaoPor>()},
};

// A lease or sublease.
inline const CampoIni<TLocacao> kLocacao[] = {
    {"categ", codigo<categToStr, StrTocateg, &TLocacao::categ>()},
    {"objeto", codigo<objetoToStr, StrToobjeto, &TLocacao::objeto>()},
    {"extensao", &TLocacao::extensao},
    {"nPostes", &TLocacao::nPostes},
};

// A road toll.
inline const CampoIni<TExplRod> kRodoviaria[] = {
    {"categVeic", codigo<categVeicToStr, StrTocategVeic, &TExplRod::categVeic>()},
    {"nEixos", &TExplRod::nEixos},
    {"rodagem", codigo<rodagemToStr, StrTorodagem, &TExplRod::rodagem>()},
    {"placa", &TExplRod::placa},
    {"sentido", &TExplRod::sentido},
    {"codAcessoPed", &TExplRod::codAcessoPed},
    {"codContrato", &TExplRod::codContrato},
};

// Foreign trade: how the service is rendered, the bond and the currency.
inline const CampoIni<TComExterior> kComercioExteriorModo[] = {
    {"mdPrestacao", codigo<mdPrestacaoToStr, StrTomdPrestacao, &TComExterior::mdPrestacao>()},
    {"vincPrest", codigo<vincPrestToStr, StrTovincPrest, &TComExterior::vincPrest>()},
    {"tpMoeda", &TComExterior::tpMoeda},
};

// Foreign trade: the support mechanisms, the temporary goods and the import and export records.
inline const CampoIni<TComExterior> kComercioExteriorMecanismos[] = {
    {"mecAFComexP", codigo<mecAFComexPToStr, StrTomecAFComexP, &TComExterior::mecAFComexP>()},
    {"mecAFComexT", codigo<mecAFComexTToStr, StrTomecAFComexT, &TComExterior::mecAFComexT>()},
    {"movTempBens", codigo<MovTempBensToStr, StrToMovTempBens, &TComExterior::movTempBens>()},
    {"nDI", &TComExterior::nDI},
    {"nRE", &TComExterior::nRE},
    {"mdic", &TComExterior::mdic},
};

// A building work.
inline const CampoIni<TDadosConstrucaoCivil> kConstrucaoCivil[] = {
    {"TipoIdentificacaoObra", &TDadosConstrucaoCivil::Tipo},
    {"CodigoObra", &TDadosConstrucaoCivil::CodigoObra},
    {"Art", &TDadosConstrucaoCivil::Art},
    {"nCei", &TDadosConstrucaoCivil::nCei},
    {"nProj", &TDadosConstrucaoCivil::nProj},
    {"nMatri", &TDadosConstrucaoCivil::nMatri},
    {"nNumeroEncapsulamento", &TDadosConstrucaoCivil::nNumeroEncapsulamento},
    {"inscImobFisc", &TDadosConstrucaoCivil::inscImobFisc},
    {"Cib", &TDadosConstrucaoCivil::Cib},
    {"ObrasOpcao", &TDadosConstrucaoCivil::infobrasopcao},
};

// The address of a building work.
inline const CampoIni<TEndereco> kEnderecoLocal[] = {
    {"CEP", &TEndereco::CEP},
    {"xMunicipio", &TEndereco::xMunicipio},
    {"CodigoMunicipio", &TEndereco::CodigoMunicipio},
    {"UF", &TEndereco::UF},
    {"Logradouro", &TEndereco::Endereco},
    {"Numero", &TEndereco::Numero},
    {"Complemento", &TEndereco::Complemento},
    {"Bairro", &TEndereco::Bairro},
};

// An event: its name, days and activity.
inline const CampoIni<TEvento> kEvento[] = {
    {"xNome", &TEvento::xNome},
    {"dtIni", dia<&TEvento::dtIni>()},
    {"dtFim", dia<&TEvento::dtFim>()},
    {"idAtvEvt", &TEvento::idAtvEvt},
    {"AtividadeEventoOpcao", &TEvento::infoatividadeeventoopcao},
};

// The address of an event.
inline const CampoIni<TEndereco> kEnderecoEvento[] = {
    {"CEP", &TEndereco::CEP},
    {"CodigoMunicipio", &TEndereco::CodigoMunicipio},
    {"xMunicipio", &TEndereco::xMunicipio},
    {"UF", &TEndereco::UF},
    {"Logradouro", &TEndereco::Endereco},
    {"Numero", &TEndereco::Numero},
    {"Complemento", &TEndereco::Complemento},
    {"Bairro", &TEndereco::Bairro},
};

// The IBS/CBS data of the declaration.
inline const CampoIni<TIBSCBSDPS> kIBSCBSDPS[] = {
    {"finNFSe", codigo<finNFSeToStr, StrTofinNFSe, &TIBSCBSDPS::finNFSe>()},
    {"indFinal", codigo<indFinalToStr, StrToindFinal, &TIBSCBSDPS::indFinal>()},
    {"cIndOp", &TIBSCBSDPS::cIndOp},
    {"tpOper", codigo<tpOperGovNFSeToStr, StrTotpOperGovNFSe, &TIBSCBSDPS::tpOper>()},
    {"tpEnteGov", codigo<TpEnteGovToStr, StrToTpEnteGov, &TIBSCBSDPS::tpEnteGov>()},
    {"indDest", codigo<indDestToStr, StrToindDest, &TIBSCBSDPS::indDest>()},
    {"OperExterior", codigo<IndicadorToStr, StrToIndicador, &TIBSCBSDPS::OperExterior>(), "0"},
    {"OperUF", &TIBSCBSDPS::OperUF},
    {"OperxCidade", &TIBSCBSDPS::OperxCidade},
    {"ConsumoPessoal", codigo<IndicadorToStr, StrToIndicador, &TIBSCBSDPS::ConsumoPessoal>(), "0"},
    {"IndOpeOne", codigo<IndicadorToStr, StrToIndicador, &TIBSCBSDPS::IndOpeOne>(), "0"},
    {"IdLocalIncidencia",
     codigo<IdLocalIncidenciaToStr, StrToIdLocalIncidencia, &TIBSCBSDPS::IdLocalIncidencia>(), "0"},
};

// A person's state, postal code and town, in the country or abroad.
inline const CampoIni<Tender> kPessoaLocal[] = {
    {"UF", &Tender::UF},
    {"CEP", em<&Tender::endNac, &TendNac::CEP>()},
    {"CodigoMunicipio", em<&Tender::endNac, &TendNac::cMun>()},
    {"xMunicipio", em<&Tender::endExt, &TendExt::xCidade>()},
    {"CodigoPais", em<&Tender::endExt, &TendExt::cPais>()},
};

// A document of a refund, passing on or reimbursement.
inline const CampoIni<TdocumentosCollectionItem> kDocumento[] = {
    {"tipoChaveDFe",
     codigo<tipoChaveDFeToStr, StrTotipoChaveDFe,
            &TdocumentosCollectionItem::dFeNacional, &TdFeNacional::tipoChaveDFe>()},
    {"chaveDFe", em<&TdocumentosCollectionItem::dFeNacional, &TdFeNacional::ChaveDFe>()},
    {"cMunDocFiscal", em<&TdocumentosCollectionItem::docFiscalOutro, &TdocFiscalOutro::cMunDocFiscal>()},
    {"nDocFiscal", em<&TdocumentosCollectionItem::docFiscalOutro, &TdocFiscalOutro::nDocFiscal>()},
    {"xDocFiscal", em<&TdocumentosCollectionItem::docFiscalOutro, &TdocFiscalOutro::xDocFiscal>()},
    {"nDoc", em<&TdocumentosCollectionItem::docOutro, &TdocOutro::nDoc>()},
    {"xDoc", em<&TdocumentosCollectionItem::docOutro, &TdocOutro::xDoc>()},
    {"CNPJCPF", em<&TdocumentosCollectionItem::fornec, &Tfornec::CNPJCPF>()},
    {"NIF", em<&TdocumentosCollectionItem::fornec, &Tfornec::NIF>()},
    {"cNaoNIF", codigo<NaoNIFToStr, StrToNaoNIF, &TdocumentosCollectionItem::fornec, &Tfornec::cNaoNIF>()},
    {"xNome", em<&TdocumentosCollectionItem::fornec, &Tfornec::xNome>()},
    {"dtEmiDoc", dia<&TdocumentosCollectionItem::dtEmiDoc>()},
    {"dtCompDoc", dia<&TdocumentosCollectionItem::dtCompDoc>()},
    {"tpReeRepRes", codigo<tpReeRepResToStr, StrTotpReeRepRes, &TdocumentosCollectionItem::tpReeRepRes>()},
    {"xTpReeRepRes", &TdocumentosCollectionItem::xTpReeRepRes},
    {"vlrReeRepRes", &TdocumentosCollectionItem::vlrReeRepRes},
};

// The IBS/CBS place of incidence of the invoice and the reduction.
inline const CampoIni<TIBSCBSNfse> kIBSCBSNFSe[] = {
    {"cLocalidadeIncid", &TIBSCBSNfse::cLocalidadeIncid},
    {"xLocalidadeIncid", &TIBSCBSNfse::xLocalidadeIncid},
    {"pRedutor", &TIBSCBSNfse::pRedutor},
};

// The invoice's IBS/CBS base and rates.
inline const CampoIni<TvaloresIBSCBS> kValoresIBSCBS[] = {
    {"vBC", &TvaloresIBSCBS::vBC},
    {"vCalcReeRepRes", &TvaloresIBSCBS::vCalcReeRepRes},
    {"pIBSUF", em<&TvaloresIBSCBS::uf, &TUF::pIBSUF>()},
    {"pRedAliqUF", em<&TvaloresIBSCBS::uf, &TUF::pRedAliqUF>()},
    {"pAliqEfetUF", em<&TvaloresIBSCBS::uf, &TUF::pAliqEfetUF>()},
    {"pIBSMun", em<&TvaloresIBSCBS::mun, &TMun::pIBSMun>()},
    {"pRedAliqMun", em<&TvaloresIBSCBS::mun, &TMun::pRedAliqMun>()},
    {"pAliqEfetMun", em<&TvaloresIBSCBS::mun, &TMun::pAliqEfetMun>()},
    {"pCBS", em<&TvaloresIBSCBS::fed, &TFed::pCBS>()},
    {"pRedAliqCBS", em<&TvaloresIBSCBS::fed, &TFed::pRedAliqCBS>()},
    {"pAliqEfetCBS", em<&TvaloresIBSCBS::fed, &TFed::pAliqEfetCBS>()},
};

// The regular taxation's totals.
inline const CampoIni<TgTribRegularNFSe> kTribRegularNFSe[] = {
    {"pAliqEfeRegIBSUF", &TgTribRegularNFSe::pAliqEfeRegIBSUF},
    {"vTribRegIBSUF", &TgTribRegularNFSe::vTribRegIBSUF},
    {"pAliqEfeRegIBSMun", &TgTribRegularNFSe::pAliqEfeRegIBSMun},
    {"vTribRegIBSMun", &TgTribRegularNFSe::vTribRegIBSMun},
    {"pAliqEfeRegCBS", &TgTribRegularNFSe::pAliqEfeRegCBS},
    {"vTribRegCBS", &TgTribRegularNFSe::vTribRegCBS},
};

// The government purchase's totals.
inline const CampoIni<TgTribCompraGov> kTribCompraGov[] = {
    {"pIBSUF", &TgTribCompraGov::pIBSUF},
    {"vIBSUF", &TgTribCompraGov::vIBSUF},
    {"pIBSMun", &TgTribCompraGov::pIBSMun},
    {"vIBSMun", &TgTribCompraGov::vIBSMun},
    {"pCBS", &TgTribCompraGov::pCBS},
    {"vCBS", &TgTribCompraGov::vCBS},
};

// The IBS totals.
inline const CampoIni<TgIBS> kTotIBS[] = {
    {"vIBSTot", &TgIBS::vIBSTot},
    {"pCredPresIBS", em<&TgIBS::gIBSCredPres, &TgIBSCredPres::pCredPresIBS>()},
    {"vCredPresIBS", em<&TgIBS::gIBSCredPres, &TgIBSCredPres::vCredPresIBS>()},
    {"vDifUF", em<&TgIBS::gIBSUFTot, &TgIBSUFTot::vDifUF>()},
    {"vIBSUF", em<&TgIBS::gIBSUFTot, &TgIBSUFTot::vIBSUF>()},
    {"vDifMun", em<&TgIBS::gIBSMunTot, &TgIBSMunTot::vDifMun>()},
    {"vIBSMun", em<&TgIBS::gIBSMunTot, &TgIBSMunTot::vIBSMun>()},
};

// The CBS totals.
inline const CampoIni<TgCBS> kTotCBS[] = {
    {"vDifCBS", &TgCBS::vDifCBS},
    {"vCBS", &TgCBS::vCBS},
    {"pCredPresCBS", em<&TgCBS::gCBSCredPres, &TgCBSCredPres::pCredPresCBS>()},
    {"vCredPresCBS", em<&TgCBS::gCBSCredPres, &TgCBSCredPres::vCredPresCBS>()},
};

// A room of a stay, after its code.
inline const CampoIni<TQuartoCollectionItem> kQuarto[] = {
    {"QtdHospedes", &TQuartoCollectionItem::QtdHospedes},
    {"CheckIn", diaEHora<&TQuartoCollectionItem::CheckIn>()},
    {"QtdDiarias", &TQuartoCollectionItem::QtdDiarias},
    {"ValorDiaria", &TQuartoCollectionItem::ValorDiaria},
};

// An expense.
inline const CampoIni<TDespesaCollectionItem> kDespesa[] = {
    {"nItemDesp", &TDespesaCollectionItem::nItemDesp},
    {"xDesp", &TDespesaCollectionItem::xDesp},
    {"dDesp", diaEHora<&TDespesaCollectionItem::dDesp>()},
    {"vDesp", &TDespesaCollectionItem::vDesp},
};

// A tax of the service.
inline const CampoIni<TImpostoCollectionItem> kImposto[] = {
    {"Codigo", &TImpostoCollectionItem::Codigo},
    {"Descricao", &TImpostoCollectionItem::Descricao},
    {"Aliquota", &TImpostoCollectionItem::Aliquota},
    {"Valor", &TImpostoCollectionItem::Valor},
};

// The carrier.
inline const CampoIni<TDadosTransportadora> kTransportadora[] = {
    {"xNomeTrans", &TDadosTransportadora::xNomeTrans},
    {"xCpfCnpjTrans", &TDadosTransportadora::xCpfCnpjTrans},
    {"xInscEstTrans", &TDadosTransportadora::xInscEstTrans},
    {"xPlacaTrans", &TDadosTransportadora::xPlacaTrans},
    {"xEndTrans", &TDadosTransportadora::xEndTrans},
    {"cMunTrans", &TDadosTransportadora::cMunTrans},
    {"xMunTrans", &TDadosTransportadora::xMunTrans},
    {"xUFTrans", &TDadosTransportadora::xUFTrans},
    {"xPaisTrans", &TDadosTransportadora::xPaisTrans},
    {"vTipoFreteTrans", codigo<FreteToStr, StrToFrete, &TDadosTransportadora::vTipoFreteTrans>()},
};

// An instalment.
inline const CampoIni<TParcelasCollectionItem> kParcela[] = {
    {"Parcela", &TParcelasCollectionItem::Parcela},
    {"DataVencimento", dia<&TParcelasCollectionItem::DataVencimento>()},
    {"Valor", &TParcelasCollectionItem::Valor},
    {"Condicao",
     codigo<&IZUDaNFSeXProvider::CondicaoPagToStr, &IZUDaNFSeXProvider::StrToCondicaoPag,
            &TParcelasCollectionItem::Condicao>()},
};

// ---- keys the reader alone takes ----

// The invoice's identification as the reader takes it, after its number.
inline const CampoIni<TNFSeGrupos> kIdentificacaoNFSeLida[] = {
    {"NumeroLote", &TNFSeGrupos::NumeroLote},
    {"ModeloNFSe", &TNFSeGrupos::ModeloNFSe},
    {"refNF", &TNFSeGrupos::refNF},
    {"TipoEmissao", codigo<TipoEmissaoToStr, StrToTipoEmissao, &TNFSeGrupos::TipoEmissao>(), "N"},
    {"Canhoto", codigo<CanhotoToStr, StrToCanhoto, &TNFSeGrupos::Canhoto>(), "0"},
    {"EmpreitadaGlobal", codigo<EmpreitadaGlobalToStr, StrToEmpreitadaGlobal, &TNFSeGrupos::EmpreitadaGlobal>(), "2"},
    {"CodigoVerificacao", &TNFSeGrupos::CodigoVerificacao},
    {"StatusNFSe", codigo<StatusNFSeToStr, StrToStatusNFSe, &TNFSeGrupos::SituacaoNfse>()},
    {"ID", em<&TNFSeGrupos::InfID, &TInfID::ID>()},
    {"NfseSubstituida", &TNFSeGrupos::NfseSubstituida},
    {"NfseSubstituidora", &TNFSeGrupos::NfseSubstituidora},
    {"ValorCredito", &TNFSeGrupos::ValorCredito},
    {"ChaveAcesso", &TNFSeGrupos::ChaveAcesso},
    {"Link", &TNFSeGrupos::Link},
    {"DescricaoCodigoTributacaoMunicipio", &TNFSeGrupos::DescricaoCodigoTributacaoMunicipio},
    {"Assinatura", &TNFSeGrupos::Assinatura},
    {"Transacao", &TNFSeGrupos::Transacao, "1"},
};

// The receipt's nature, tax loads and the fields of single providers, as the reader takes them.
inline const CampoIni<TNFSeGrupos> kRpsLido[] = {
    {"NaturezaOperacao", codigo<NaturezaOperacaoToStr, StrToNaturezaOperacao, &TNFSeGrupos::NaturezaOperacao>(), "0"},
    {"PercentualCargaTributaria", &TNFSeGrupos::PercentualCargaTributaria},
    {"ValorCargaTributaria", &TNFSeGrupos::ValorCargaTributaria},
    {"PercentualCargaTributariaMunicipal", &TNFSeGrupos::PercentualCargaTributariaMunicipal},
    {"ValorCargaTributariaMunicipal", &TNFSeGrupos::ValorCargaTributariaMunicipal},
    {"PercentualCargaTributariaEstadual", &TNFSeGrupos::PercentualCargaTributariaEstadual},
    {"ValorCargaTributariaEstadual", &TNFSeGrupos::ValorCargaTributariaEstadual},
    {"RegRec", codigo<RegRecToStr, StrToRegRec, &TNFSeGrupos::RegRec>()},
    {"FrmRec", codigo<FrmRecToStr, StrToFrmRec, &TNFSeGrupos::FrmRec>()},
    {"InformacoesComplementares", &TNFSeGrupos::InformacoesComplementares},
    {"EqptoRecibo", &TNFSeGrupos::EqptoRecibo},
    {"TipoRecolhimento", &TNFSeGrupos::TipoRecolhimento},
    {"TipoNota", &TNFSeGrupos::TipoNota},
    {"SiglaUF", &TNFSeGrupos::SiglaUF},
    {"EspecieDocumento", &TNFSeGrupos::EspecieDocumento},
    {"SerieTalonario", &TNFSeGrupos::SerieTalonario},
    {"FormaPagamento", &TNFSeGrupos::FormaPagamento},
    {"NumeroParcelas", &TNFSeGrupos::NumeroParcelas},
    {"id_sis_legado", &TNFSeGrupos::id_sis_legado},
    {"DeducaoMateriais", &TNFSeGrupos::DeducaoMateriais},
};

// The provider's tax regime as the reader takes it.
inline const CampoIni<TNFSeGrupos> kPrestadorRegimeLido[] = {
    {"Regime",
     codigo<&IZUDaNFSeXProvider::RegimeEspecialTributacaoToStr, &IZUDaNFSeXProvider::StrToRegimeEspecialTributacao,
            &TNFSeGrupos::RegimeEspecialTributacao>(), "0"},
    {"OptanteSN", &TNFSeGrupos::OptanteSimplesNacional, "1"},
    {"opSimpNac", codigo<OptanteSNToStr, StrToOptanteSN, &TNFSeGrupos::OptanteSN>(), "2"},
    {"OptanteMEISimei", &TNFSeGrupos::OptanteMEISimei},
    {"DataOptanteSimplesNacional", diaEHora<&TNFSeGrupos::DataOptanteSimplesNacional>()},
    {"IncentivadorCultural", &TNFSeGrupos::IncentivadorCultural, "1"},
};

// The provider's documents as the reader takes them.
inline const CampoIni<TIdentificacao> kIdentificacaoPrestadorLida[] = {
    {"CNPJ", &TIdentificacao::CpfCnpj},
    {"InscricaoMunicipal", &TIdentificacao::InscricaoMunicipal},
    {"InscricaoEstadual", &TIdentificacao::InscricaoEstadual},
    {"NIF", &TIdentificacao::Nif},
    {"cNaoNIF", codigo<NaoNIFToStr, StrToNaoNIF, &TIdentificacao::cNaoNIF>(), "0"},
    {"CAEPF", &TIdentificacao::CAEPF},
    {"TipoPessoa",
     codigo<&IZUDaNFSeXProvider::TipoPessoaToStr, &IZUDaNFSeXProvider::StrToTipoPessoa, &TIdentificacao::Tipo>()},
};

// The provider's accountant's registration and names.
inline const CampoIni<TDadosPrestador> kPrestadorNomeLido[] = {
    {"crc", &TDadosPrestador::crc},
    {"crc_estado", &TDadosPrestador::crc_estado},
    {"RazaoSocial", &TDadosPrestador::RazaoSocial},
    {"NomeFantasia", &TDadosPrestador::NomeFantasia},
    {"TipoLogradouro", em<&TDadosPrestador::Endereco, &TEndereco::TipoLogradouro>()},
};

// The provider's contacts, annex and gross revenue.
inline const CampoIni<TDadosPrestador> kPrestadorContatoLido[] = {
    {"DDD", em<&TDadosPrestador::Contato, &TContato::DDD>()},
    {"Telefone", em<&TDadosPrestador::Contato, &TContato::Telefone>()},
    {"Email", em<&TDadosPrestador::Contato, &TContato::Email>()},
    {"xSite", em<&TDadosPrestador::Contato, &TContato::xSite>()},
    {"Anexo", &TDadosPrestador::Anexo},
    {"ValorReceitaBruta", &TDadosPrestador::ValorReceitaBruta},
};

// The intermediary's retention, name, address and contacts as the reader takes them.
inline const CampoIni<TDadosIntermediario> kIntermediarioLido[] = {
    {"IssRetido",
     codigo<&IZUDaNFSeXProvider::SituacaoTributariaToStr, &IZUDaNFSeXProvider::StrToSituacaoTributaria,
            &TDadosIntermediario::IssRetido>()},
    {"RazaoSocial", &TDadosIntermediario::RazaoSocial},
    {"CodigoMunicipio", em<&TDadosIntermediario::Endereco, &TEndereco::CodigoMunicipio>()},
    {"CEP", em<&TDadosIntermediario::Endereco, &TEndereco::CEP>()},
    {"CodigoPais", em<&TDadosIntermediario::Endereco, &TEndereco::CodigoPais>()},
    {"xMunicipio", em<&TDadosIntermediario::Endereco, &TEndereco::xMunicipio>()},
    {"UF", em<&TDadosIntermediario::Endereco, &TEndereco::UF>()},
    {"Logradouro", em<&TDadosIntermediario::Endereco, &TEndereco::Endereco>()},
    {"Numero", em<&TDadosIntermediario::Endereco, &TEndereco::Numero>()},
    {"Complemento", em<&TDadosIntermediario::Endereco, &TEndereco::Complemento>()},
    {"Bairro", em<&TDadosIntermediario::Endereco, &TEndereco::Bairro>()},
    {"Telefone", em<&TDadosIntermediario::Contato, &TContato::Telefone>()},
    {"Email", em<&TDadosIntermediario::Contato, &TContato::Email>()},
};

// A building work as the reader takes it.
inline const CampoIni<TDadosConstrucaoCivil> kConstrucaoCivilLida[] = {
    {"CodigoObra", &TDadosConstrucaoCivil::CodigoObra},
    {"Art", &TDadosConstrucaoCivil::Art},
    {"inscImobFisc", &TDadosConstrucaoCivil::inscImobFisc},
    {"nCei", &TDadosConstrucaoCivil::nCei},
    {"nProj", &TDadosConstrucaoCivil::nProj},
    {"nMatri", &TDadosConstrucaoCivil::nMatri},
    {"nNumeroEncapsulamento", &TDadosConstrucaoCivil::nNumeroEncapsulamento},
    {"Cib", &TDadosConstrucaoCivil::Cib},
    {"ObrasOpcao", &TDadosConstrucaoCivil::infobrasopcao},
};

// The service's codes.
inline const CampoIni<TDadosServico> kServicoCodigos[] = {
    {"ItemListaServico", &TDadosServico::ItemListaServico},
    {"xItemListaServico", &TDadosServico::xItemListaServico},
    {"CodigoCnae", &TDadosServico::CodigoCnae},
    {"CodigoServicoNacional", &TDadosServico::CodigoServicoNacional},
    {"CodigoTributacaoMunicipio", &TDadosServico::CodigoTributacaoMunicipio},
    {"xCodigoTributacaoMunicipio", &TDadosServico::xCodigoTributacaoMunicipio},
};

// The service's town, country and where the tax falls.
inline const CampoIni<TDadosServico> kServicoIncidencia[] = {
    {"CodigoMunicipio", &TDadosServico::CodigoMunicipio},
    {"CodigoPais", &TDadosServico::CodigoPais},
    {"xPais", &TDadosServico::xPais},
    {"ExigibilidadeISS",
     codigo<&IZUDaNFSeXProvider::ExigibilidadeISSToStr, &IZUDaNFSeXProvider::StrToExigibilidadeISS,
            &TDadosServico::ExigibilidadeISS>(), "1"},
    {"IdentifNaoExigibilidade", &TDadosServico::IdentifNaoExigibilidade},
    {"MunicipioIncidencia", &TDadosServico::MunicipioIncidencia},
    {"xMunicipioIncidencia", &TDadosServico::xMunicipioIncidencia},
    {"NumeroProcesso", &TDadosServico::NumeroProcesso},
    {"MunicipioPrestacaoServico", &TDadosServico::MunicipioPrestacaoServico},
};

// The service's retention, entry, taxation and tax load.
inline const CampoIni<TDadosServico> kServicoTributacao[] = {
    {"UFPrestacao", &TDadosServico::UFPrestacao},
    {"ResponsavelRetencao",
     codigo<&IZUDaNFSeXProvider::ResponsavelRetencaoToStr, &IZUDaNFSeXProvider::StrToResponsavelRetencao,
            &TDadosServico::ResponsavelRetencao>()},
    {"TipoLancamento", codigo<TipoLancamentoToStr, StrToTipoLancamento, &TDadosServico::TipoLancamento>(), "P"},
    {"Operacao", codigo<OperacaoToStr, StrToOperacao, &TDadosServico::Operacao>()},
    {"Tributacao",
     codigo<&IZUDaNFSeXProvider::TributacaoToStr, &IZUDaNFSeXProvider::StrToTributacao, &TDadosServico::Tributacao>()},
    {"ValorTotalRecebido", &TDadosServico::ValorTotalRecebido},
    {"ValorCargaTributaria", &TDadosServico::ValorCargaTributaria},
    {"PercentualCargaTributaria", &TDadosServico::PercentualCargaTributaria},
    {"FonteCargaTributaria", &TDadosServico::FonteCargaTributaria},
    {"CodigoNBS", &TDadosServico::CodigoNBS},
    {"CodigoInterContr", &TDadosServico::CodigoInterContr},
};

// The service's place, way and codes of the national layout.
inline const CampoIni<TDadosServico> kServicoLocal[] = {
    {"CFPS", &TDadosServico::CFPS},
    {"Bairro", em<&TDadosServico::Endereco, &TEndereco::Bairro>()},
    {"CEP", em<&TDadosServico::Endereco, &TEndereco::CEP>()},
    {"xMunicipio", em<&TDadosServico::Endereco, &TEndereco::xMunicipio>()},
    {"Complemento", em<&TDadosServico::Endereco, &TEndereco::Complemento>()},
    {"Logradouro", em<&TDadosServico::Endereco, &TEndereco::Endereco>()},
    {"Numero", em<&TDadosServico::Endereco, &TEndereco::Numero>()},
    {"xPais", em<&TDadosServico::Endereco, &TEndereco::xPais>()},
    {"UF", em<&TDadosServico::Endereco, &TEndereco::UF>()},
    {"LocalPrestacao", codigo<LocalPrestacaoToStr, StrToLocalPrestacao, &TDadosServico::LocalPrestacao>(), "1"},
    {"PrestadoEmViasPublicas", &TDadosServico::PrestadoEmViasPublicas, "1"},
    {"InfAdicional", &TDadosServico::InfAdicional},
    {"xFormaPagamento", &TDadosServico::xFormaPagamento},
    {"cClassTrib", &TDadosServico::cClassTrib},
    {"INDOP", &TDadosServico::INDOP},
    {"CodigoNCM", &TDadosServico::CodigoNCM},
};

// A deduction as the reader takes it, after the value to deduct.
inline const CampoIni<TDeducaoCollectionItem> kDeducaoLida[] = {
    {"DeducaoPor",
     codigo<&IZUDaNFSeXProvider::DeducaoPorToStr, &IZUDaNFSeXProvider::StrToDeducaoPor,
            &TDeducaoCollectionItem::DeducaoPor>()},
    {"TipoDeducao",
     codigo<&IZUDaNFSeXProvider::TipoDeducaoToStr, &IZUDaNFSeXProvider::StrToTipoDeducao,
            &TDeducaoCollectionItem::TipoDeducao>()},
    {"CpfCnpjReferencia", &TDeducaoCollectionItem::CpfCnpjReferencia},
    {"NumeroNFReferencia", &TDeducaoCollectionItem::NumeroNFReferencia},
    {"ValorTotalReferencia", &TDeducaoCollectionItem::ValorTotalReferencia},
    {"PercentualDeduzir", &TDeducaoCollectionItem::PercentualDeduzir},
};

// An item's deduction.
inline const CampoIni<TDadosDeducao> kDeducaoDoItem[] = {
    {"TipoDeducao",
     codigo<&IZUDaNFSeXProvider::TipoDeducaoToStr, &IZUDaNFSeXProvider::StrToTipoDeducao,
            &TDadosDeducao::TipoDeducao>()},
    {"CpfCnpj", &TDadosDeducao::CpfCnpj},
    {"NumeroNotaFiscalReferencia", &TDadosDeducao::NumeroNotaFiscalReferencia},
    {"ValorTotalNotaFiscal", &TDadosDeducao::ValorTotalNotaFiscal},
    {"PercentualADeduzir", &TDadosDeducao::PercentualADeduzir},
    {"ValorADeduzir", &TDadosDeducao::ValorADeduzir},
};

// The service's values, to the invoice's total.
inline const CampoIni<TValores> kValores[] = {
    {"ValorServicos", &TValores::ValorServicos},
    {"ValorDeducoes", &TValores::ValorDeducoes},
    {"AliquotaDeducoes", &TValores::AliquotaDeducoes},
    {"JustificativaDeducao", &TValores::JustificativaDeducao},
    {"BaseCalculoPISCOFINS", &TValores::BaseCalculoPisCofins},
    {"ValorPis", &TValores::ValorPis},
    {"AliquotaPis", &TValores::AliquotaPis},
    {"RetidoPis", &TValores::RetidoPis},
    {"ValorCofins", &TValores::ValorCofins},
    {"AliquotaCofins", &TValores::AliquotaCofins},
    {"RetidoCofins", &TValores::RetidoCofins},
    {"ValorInss", &TValores::ValorInss},
    {"AliquotaInss", &TValores::AliquotaInss},
    {"RetidoInss", &TValores::RetidoInss},
    {"ValorIr", &TValores::ValorIr},
    {"AliquotaIr", &TValores::AliquotaIr},
    {"RetidoIr", &TValores::RetidoIr},
    {"ValorCsll", &TValores::ValorCsll},
    {"AliquotaCsll", &TValores::AliquotaCsll},
    {"RetidoCsll", &TValores::RetidoCsll},
    {"AliquotaCpp", &TValores::AliquotaCpp},
    {"ValorCpp", &TValores::ValorCpp},
    {"RetidoCpp", &TValores::RetidoCpp},
    {"ISSRetido",
     codigo<&IZUDaNFSeXProvider::SituacaoTributariaToStr, &IZUDaNFSeXProvider::StrToSituacaoTributaria,
            &TValores::IssRetido>(), "0"},
    {"valorOutrasRetencoes", &TValores::valorOutrasRetencoes},
    {"OutrasRetencoes", &TValores::OutrasRetencoes},
    {"DescricaoOutrasRetencoes", &TValores::DescricaoOutrasRetencoes},
    {"DescontoIncondicionado", &TValores::DescontoIncondicionado},
    {"DescontoCondicionado", &TValores::DescontoCondicionado},
    {"OutrosDescontos", &TValores::OutrosDescontos},
    {"ValorRepasse", &TValores::ValorRepasse},
    {"BaseCalculo", &TValores::BaseCalculo},
    {"Aliquota", &TValores::Aliquota},
    {"AliquotaSN", &TValores::AliquotaSN},
    {"ValorIss", &TValores::ValorIss},
    {"ValorIssRetido", &TValores::ValorIssRetido},
    {"ValorLiquidoNfse", &TValores::ValorLiquidoNfse},
    {"ValorTotalNotaFiscal", &TValores::ValorTotalNotaFiscal},
};

// The service's values after the invoice's total.
inline const CampoIni<TValores> kValoresFinais[] = {
    {"ValorTotalTributos", &TValores::ValorTotalTributos},
    {"IrrfIndenizacao", &TValores::IrrfIndenizacao},
    {"RetencoesFederais", &TValores::RetencoesFederais},
    {"ValorRecebido", &TValores::ValorRecebido},
    {"totalAproxTrib", &TValores::totalAproxTrib},
    {"dsImpostos", &TValores::dsImpostos},
    {"ValorIPI", &TValores::ValorIPI},
    {"ValorInicialCobrado", &TValores::ValorInicialCobrado},
    {"ValorFinalCobrado", &TValores::ValorFinalCobrado},
    {"CSTPis", codigo<NFSeCSTPisToStr, StrToNFSeCSTPis, &TValores::CSTPis>()},
    {"tpRetPisCofins", codigo<tpRetPisCofinsToStr, StrTotpRetPisCofins, &TValores::tpRetPisCofins>()},
};

} // namespace kiv::fiscal::nfse::ini
