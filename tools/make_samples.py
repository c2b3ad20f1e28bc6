#!/usr/bin/env python3
"""Writes the shipped sample algorithms (data/alg/*.json) and the palette
description (data/palette.json) from the compact definitions below, laying
the flowcharts out on a grid. The JSON files are the sources the build turns
into .vac files; run this script after changing a definition here.

    python3 tools/make_samples.py
"""
import json
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data')

W, H, GAP = 60.0, 10.0, 8.0          # an ordinary block and the gap below it
DW, DH = 60.0, 16.0                   # a condition or loop diamond
BRANCH = 45.0                         # link offset: branch columns stand this far out


def fraction_depth(formula):
    """How many fractions stand inside one another in a formula ("a/b" is 1,
    "a/(1+b/c)" is 2): the flowchart sets them one above the other, so each
    level makes the block taller."""
    toks = re.findall(r"[^\W\d][\w.']*|\d+(?:[.,]\d+)?|<=|>=|<>|\S", formula)
    pos = [0]

    def peek():
        return toks[pos[0]] if pos[0] < len(toks) else ''

    def take():
        pos[0] += 1
        return toks[pos[0] - 1] if pos[0] <= len(toks) else ''

    def expr():
        d = term()
        while peek() in ('+', '-', '=', '<', '>', '<=', '>=', '<>', ';', ','):
            take()
            d = max(d, term())
        return d

    def term():
        d = unary()
        while peek() in ('*', '/'):
            op = take()
            r = unary()
            d = 1 + max(d, r) if op == '/' else max(d, r)
        return d

    def unary():
        if peek() in ('-', '+'):
            take()
            return unary()
        d = primary()
        if peek() == '^':
            take()
            unary()  # exponents are set small and add little height
        return d

    def primary():
        t = take()
        if t == '(' or peek() == '(':
            if t != '(':
                take()
            d = expr()
            if peek() == ')':
                take()
            return d
        return 0

    return expr()


# Height of an action block that holds the typeset formula with some room:
# a line, a fraction, a fraction within a fraction (set a little smaller)...
FORMULA_HEIGHTS = [H, 18.0, 23.0, 27.0]


def formula_height(formula):
    return FORMULA_HEIGHTS[min(fraction_depth(formula), len(FORMULA_HEIGHTS) - 1)]


# Flow items: ('act', formula, type, description, unit, table_cell)
#             ('text', comment) ('cond', text, overload, true_items, false_items)
#             ('loop', text, reduced, body_items) ('sub', path)
def act(formula, vtype, descr='', table='', unit=''):
    return ('act', formula, vtype, descr, unit, table)


def text(comment):
    return ('text', comment)


def cond(t, true_items, false_items, overload=False):
    return ('cond', t, overload, true_items, false_items)


def loop(t, body, reduced=True):
    return ('loop', t, reduced, body)


def sub(path):
    return ('sub', path)


def item_extent(it):
    """(left, right): how far an item reaches either side of its column."""
    kind = it[0]
    if kind == 'text':
        return (W + 20) / 2, (W + 20) / 2
    if kind == 'cond':
        to, fo = branch_offsets(it[3], it[4])
        tl, tr = chain_extent(it[3])
        fl, fr = chain_extent(it[4])
        return max(DW / 2, fo + fl), max(DW / 2, to + tr)
    if kind == 'loop':
        bl, br = chain_extent(it[3])
        return max(DW / 2, bl) + BRANCH, max(DW / 2, br) + BRANCH
    return W / 2, W / 2


def chain_extent(items):
    left = right = 0.0
    for it in items:
        l, r = item_extent(it)
        left, right = max(left, l), max(right, r)
    return left, right


def branch_offsets(true_items, false_items):
    """Distances of the true and false columns from the diamond's centre."""
    tl, _ = chain_extent(true_items)
    _, fr = chain_extent(false_items)
    return max(DW / 2 + BRANCH, DW / 2 + 10 + tl), max(DW / 2 + BRANCH, DW / 2 + 10 + fr)


class Builder:
    def __init__(self, name):
        self.name = name
        self.blocks = []

    def add(self, block, x, y, w, h):
        block['rect'] = [x - w / 2, y, x + w / 2, y + h]
        block.setdefault('visible_in_report', True)
        self.blocks.append(block)
        return len(self.blocks) - 1

    def chain(self, items, x, y):
        """Lays out items from (x, y); returns (first, lasts, y_after): the
        first block, the blocks whose 'next' must point at what follows, and
        the free y below."""
        first, lasts = None, []
        for it in items:
            f, ls, y = self.item(it, x, y)
            for l in lasts:
                self.link(l, f)
            if first is None:
                first = f
            lasts = ls
        return first, lasts, y

    def link(self, frm, to):
        b = self.blocks[frm]
        b['next'] = to

    def item(self, it, x, y):
        kind = it[0]
        if kind == 'act':
            _, f, vt, d, unit, table = it
            h = formula_height(f)
            i = self.add({'type': 'action', 'text': f, 'var_type': vt, 'unit': unit,
                          'description': d, 'table_cell': table, 'table_condition': '',
                          'next': None}, x, y, W, h)
            return i, [i], y + h + GAP
        if kind == 'text':
            i = self.add({'type': 'comment', 'text': it[1], 'next': None}, x, y, W + 20, H + 4)
            return i, [i], y + H + 4 + GAP
        if kind == 'sub':
            i = self.add({'type': 'sub_algorithm', 'text': it[1], 'next': None}, x, y, W, H)
            return i, [i], y + H + GAP
        if kind == 'cond':
            _, t, ov, ti, fi = it
            dh = max(DH, formula_height(t) + 6)
            # Branch columns stand out far enough that nested branches of the
            # two sides never overlap.
            to, fo = branch_offsets(ti, fi)
            i = self.add({'type': 'condition', 'text': t, 'show_overload': ov,
                          'link_true_offset': to - DW / 2, 'link_false_offset': fo - DW / 2,
                          'next': None, 'next_true': None, 'next_false': None}, x, y, DW, dh)
            by = y + dh + GAP
            tf, tl, ty = self.chain(ti, x + to, by)
            ff, fl, fy = self.chain(fi, x - fo, by)
            self.blocks[i]['next_true'] = tf
            self.blocks[i]['next_false'] = ff
            lasts = tl + fl + [i]   # empty branches join through the condition
            return i, lasts, max(ty, fy, by)
        if kind == 'loop':
            _, t, red, body = it
            dh = max(DH, formula_height(t) + 6)
            i = self.add({'type': 'loop', 'text': t, 'show_overload': False,
                          'link_true_offset': BRANCH, 'link_false_offset': BRANCH,
                          'reduced_report': red, 'next': None, 'next_true': None,
                          'next_false': None}, x, y, DW, dh)
            bf, bl, by = self.chain(body, x, y + dh + 5 + GAP)
            e = self.add({'type': 'end_loop', 'text': '', 'next': i}, x, by, 6, 6)
            for l in bl:
                self.link(l, e)
            self.blocks[i]['next_false'] = bf if bf is not None else e
            return i, [i], by + 6 + 4 + GAP
        raise ValueError(kind)


def algorithm(name, inputs, checks, materials, flow, charts=()):
    """inputs: (name, value, unit, type, description, values, data_type)."""
    b = Builder(name)
    x = 100.0
    begin = b.add({'type': 'begin_end', 'text': 'begin', 'next': None}, x, 5, 30, 8)
    end = b.add({'type': 'begin_end', 'text': 'end', 'next': None}, x, 0, 30, 8)
    y = 5 + 8 + GAP
    inp = b.add({'type': 'input', 'variables': [
        {'name': n, 'value': v, 'unit': u, 'var_type': t, 'description': d,
         'values': vals, 'data_type': dt} for (n, v, u, t, d, vals, dt) in inputs],
        'next': None}, x, y, W + 30, H)
    y += H + GAP
    chk = b.add({'type': 'input_condition', 'text': checks, 'next': None}, x, y, W, H)
    y += H + GAP
    b.link(begin, inp)
    b.link(inp, chk)
    prev = chk
    for number, mat in materials:
        m = b.add({'type': 'material', 'number': number, 'material': mat, 'next': None},
                  x, y, W + 30, H)
        y += H + GAP
        b.link(prev, m)
        prev = m
    first, lasts, y = b.chain(flow, x, y)
    b.link(prev, first)
    for l in lasts:
        b.link(l, end)
    b.blocks[end]['rect'] = [x - 15, y, x + 15, y + 8]
    cx = x + 150
    cy = 5.0
    for table, xc, yc in charts:
        b.add({'type': 'chart', 'x_column': xc, 'y_column': yc, 'table': table}, cx, cy, 40, 20)
        cy += 28
    return {'name': name, 'blocks': b.blocks}


def coef(n, v, d):
    return (n, v, '', 'Коефіцієнт', d, '', 0)


SNIP = 'СНиП 2.03.01-84'
MOMENT = ('M', '200', 'кН*м', 'Момент', 'Згинальний момент від розрахункових навантажень', '', 0)
SECTION = [
    ('b', '30', 'см', 'Переріз', 'Ширина перерізу', '', 0),
    ('h', '60', 'см', 'Переріз', 'Висота перерізу', '', 0),
    ('a', '4', 'см', 'Переріз', 'Відстань від розтягнутої грані до центру ваги арматури', '', 0),
]
GAMMA_B2 = coef('gamma_b2', '0.9', 'Коефіцієнт умов роботи бетону [СНиП 2.03.01-84 табл.15]')
# γb2 takes the values of table 15 that apply to these members: 0.85 … 1.1.
SECTION_CHECKS = 'b>0;h>a;a>0;gamma_b2>=0.85;gamma_b2<=1.1'

R_BD = act('R_bd=gamma_b2*R_b', 'Тиск',
           'Розрахунковий опір бетону стиску з урахуванням умов роботи [СНиП 2.03.01-84 табл.15]')
R_BTD = act('R_btd=gamma_b2*R_bt', 'Тиск',
            'Розрахунковий опір бетону розтягу з урахуванням умов роботи '
            '[СНиП 2.03.01-84 табл.15]')
H_0 = act('h_0=h-a', 'Переріз', 'Робоча висота перерізу')

# What a shear check covers: one inclined section, the one the engineer gives.
SHEAR_SCOPE = text('Перевіряється один похилий переріз із заданою довжиною проекції c; Q — поперечна '
                   'сила в кінці цього перерізу. Найневигідніші похилі перерізи (що починаються '
                   'біля опори і закінчуються під зосередженими силами, з c від h_0 до 2.5*h_0) '
                   'слід перевірити, задаючи їхні c і Q [СНиП 2.03.01-84 п.3.31, 3.32]')

# 1 + φn at most 1.5 [п. 3.31]: the input keeps what the user entered; the
# bounded value is a working variable.
PHI_ND = cond('phi_n>0.5',
              [text('1+phi_n приймається не більшим за 1.5 [СНиП 2.03.01-84 п.3.31]'),
               act('phi_nd=0.5', 'Коефіцієнт', 'Розрахунковий коефіцієнт phi_n')],
              [act('phi_nd=phi_n', 'Коефіцієнт', 'Розрахунковий коефіцієнт phi_n')])


def concrete_without_stirrups(q_b_ref, q_bmin_ref):
    """The shear the concrete of a member without stirrups takes, within its bounds
    [п. 3.32]; the clauses its lines cite."""
    snip = 'СНиП 2.03.01-84 '
    return [
        act('Q_b=phi_b4*(1+phi_nd)*R_btd*b*h_0^2/c', 'Сила',
            'Поперечна сила, що сприймає бетон [%s%s]' % (snip, q_b_ref)),
        act('Q_bmin=phi_b3*(1+phi_nd)*R_btd*b*h_0', 'Сила',
            'Найменше значення Q_b [%s%s]' % (snip, q_bmin_ref)),
        act('Q_bmax=2.5*R_btd*b*h_0', 'Сила', 'Найбільше значення Q_b [%sп.3.32]' % snip),
        cond('Q_b<Q_bmin',
             [text('Q_b приймається не меншим за Q_bmin [%sп.3.32]' % snip),
              act('Q_b=Q_bmin', 'Сила', 'Поперечна сила, що сприймає бетон')], []),
        cond('Q_b>Q_bmax',
             [text('Q_b приймається не більшим за Q_bmax [%sп.3.32]' % snip),
              act('Q_b=Q_bmax', 'Сила', 'Поперечна сила, що сприймає бетон')], []),
    ]


SIGMA_SCU = 'Граничне напруження в арматурі стиснутої зони [СНиП 2.03.01-84 п.3.12]'
SIGMA_SR = 'Напруження в розтягнутій арматурі [СНиП 2.03.01-84 п.3.12]'


def high_strength(cls):
    # Bars without a yield plateau: σsR = Rs + 400 МПа.
    return cond("ArmClass='%s'" % cls,
                [act('sigma_sR=R_s+400*MPa', 'Тиск',
                     'Напруження в арматурі класу %s [СНиП 2.03.01-84 п.3.12]' % cls),
                 text('Коефіцієнт умов роботи арматури gamma_s6 [СНиП 2.03.01-84 п.3.13] '
                      'прийнято рівним 1 (у запас міцності)')], [])


# The boundary depth of the compressed zone, ξR and αR [п. 3.12].
SNIP_COMMON = [
    R_BD, H_0,
    act('omega=alpha_b-0.008*R_bd/MPa', 'Коефіцієнт',
        'Характеристика стиснутої зони бетону [СНиП 2.03.01-84 п.3.12, формула (26)]'),
    cond('gamma_b2<=1',
         [act('sigma_scu=500*MPa', 'Тиск', SIGMA_SCU)],
         [act('sigma_scu=400*MPa', 'Тиск', SIGMA_SCU)]),
    act('sigma_sR=R_s', 'Тиск', SIGMA_SR),
    high_strength('A-IV'), high_strength('A-V'), high_strength('A-VI'),
    act('xsi_R=omega/(1+sigma_sR/sigma_scu*(1-omega/1.1))', 'Коефіцієнт',
        'Гранична відносна висота стиснутої зони [СНиП 2.03.01-84 п.3.12, формула (25)]'),
    act('alpha_R=xsi_R*(1-0.5*xsi_R)', 'Коефіцієнт', 'Граничне значення коефіцієнта alpha_m'),
]

MU_MIN = act('mu_min=0.0005', 'Коефіцієнт',
             'Мінімальний коефіцієнт армування елементів, що згинаються (0.05 %) '
             '[СНиП 2.03.01-84 п.5.16, табл.38]')
A_SMIN = act('A_smin=mu_min*b*h_0', 'Площа арматури',
             'Мінімальна площа розтягнутої арматури [СНиП 2.03.01-84 п.5.16]')
# The minimum governs a small moment.
MIN_REINFORCEMENT = [
    MU_MIN, A_SMIN,
    cond('A_s<A_smin',
         [text('Площа арматури приймається за мінімальним армуванням [СНиП 2.03.01-84 п.5.16]'),
          act('A_s=A_smin', 'Площа арматури', 'Площа розтягнутої арматури')], []),
]
NEEDS_COMPRESSED = text('Стиснутої зони бетону недостатньо: потрібна стиснута арматура або '
                        'більший переріз [СНиП 2.03.01-84 п.3.19]')
XSI = act('xsi=1-(1-2*alpha_m)^0.5', 'Коефіцієнт', 'Відносна висота стиснутої зони')
ZETA = act('zeta=1-0.5*xsi', 'Коефіцієнт', 'Відносне плече внутрішньої пари сил')
ALPHA_M = act('alpha_m=M/(R_bd*b*h_0^2)', 'Коефіцієнт',
              'Коефіцієнт alpha_m [СНиП 2.03.01-84 п.3.18]')
A_S_RECT = act('A_s=M/(R_s*zeta*h_0)', 'Площа арматури',
               'Необхідна площа розтягнутої арматури [СНиП 2.03.01-84 п.3.18]')


def snip_bending():
    return algorithm(
        'Підбір розтягнутої арматури прямокутного перерізу, що згинається [СНиП 2.03.01-84]',
        [MOMENT] + SECTION + [GAMMA_B2],
        'M>0;' + SECTION_CHECKS, [(0, 1), (0, 2)],
        SNIP_COMMON + [
            ALPHA_M,
            cond('alpha_m<=alpha_R', [XSI, ZETA, A_S_RECT] + MIN_REINFORCEMENT,
                 [NEEDS_COMPRESSED], overload=True),
        ])


def snip_check():
    return algorithm(
        'Перевірка міцності прямокутного перерізу із заданою арматурою [СНиП 2.03.01-84]',
        [MOMENT] + SECTION + [GAMMA_B2,
                              ('A_s', '12.32', 'см^2', 'Площа арматури',
                               'Площа розтягнутої арматури', '', 0)],
        'M>0;' + SECTION_CHECKS + ';A_s>0', [(0, 1), (0, 2)],
        SNIP_COMMON + [
            act('x=R_s*A_s/(R_bd*b)', 'Переріз',
                'Висота стиснутої зони [СНиП 2.03.01-84 п.3.15, формула (16)]'),
            act('xsi=x/h_0', 'Коефіцієнт', 'Відносна висота стиснутої зони'),
            cond('xsi<=xsi_R',
                 [act('M_u=R_bd*b*x*(h_0-0.5*x)', 'Момент',
                      'Несуча здатність перерізу [СНиП 2.03.01-84 п.3.15, формула (15)]')],
                 [text('Переріз переармовано: несучу здатність визначено при x=xsi_R*h_0 '
                       '[СНиП 2.03.01-84 п.3.15]'),
                  act('M_u=alpha_R*R_bd*b*h_0^2', 'Момент',
                      'Несуча здатність переармованого перерізу [СНиП 2.03.01-84 формула (18)]')]),
            cond('M<=M_u',
                 [text('Міцність перерізу забезпечена')],
                 [text('Міцність перерізу не забезпечена')],
                 overload=True),
            MU_MIN, A_SMIN,
            cond('A_s>=A_smin',
                 [text('Мінімальне армування забезпечено [СНиП 2.03.01-84 п.5.16]')],
                 [text('Армування менше за мінімальне [СНиП 2.03.01-84 п.5.16]')],
                 overload=True),
        ])


def snip_tbeam():
    web = 'Розрахунок як прямокутного перерізу шириною '
    flange = 'Ширина свесу полиці, що вводиться в розрахунок [СНиП 2.03.01-84 п.3.16]'
    return algorithm(
        'Підбір розтягнутої арматури таврового перерізу з полицею в стиснутій зоні '
        '[СНиП 2.03.01-84]',
        [('M', '300', 'кН*м', 'Момент', 'Згинальний момент від розрахункових навантажень', '', 0),
         ('b', '20', 'см', 'Переріз', 'Ширина ребра', '', 0),
         ('h', '60', 'см', 'Переріз', 'Висота перерізу', '', 0),
         SECTION[2],
         ('b_f', '60', 'см', 'Переріз', 'Ширина стиснутої полиці', '', 0),
         ('h_f', '10', 'см', 'Переріз', 'Товщина стиснутої полиці', '', 0),
         ('l', '6', 'м', 'Довжина', 'Проліт елемента (для ширини полиці, що вводиться в '
          'розрахунок) [СНиП 2.03.01-84 п.3.16]', '', 0),
         GAMMA_B2],
        'M>0;' + SECTION_CHECKS + ';b_f>=b;h_f>0;h_f<h-a;l>0', [(0, 1), (0, 2)],
        SNIP_COMMON + [
            # The flange width the calculation may count [п. 3.16]: each overhang at most
            # l/6 and, for a thin flange, 6·h_f; a flange thinner than 0.05·h is not counted.
            act('b_ov=(b_f-b)/2', 'Переріз', flange),
            cond('b_ov>l/6',
                 [text('Свес полиці приймається не більшим за 1/6 прольоту '
                       '[СНиП 2.03.01-84 п.3.16]'),
                  act('b_ov=l/6', 'Переріз', flange)], []),
            cond('h_f<0.1*h',
                 [cond('b_ov>6*h_f',
                       [text('Полиця тонша за 0.1*h: свес приймається не більшим за 6*h_f '
                             '[СНиП 2.03.01-84 п.3.16]'),
                        act('b_ov=6*h_f', 'Переріз', flange)], [])], []),
            cond('h_f<0.05*h',
                 [text('Полиця тонша за 0.05*h і в розрахунку не враховується: ' + web.lower()
                       + 'b [СНиП 2.03.01-84 п.3.16]'),
                  act('b_ov=0', 'Переріз', flange)], []),
            act('b_fd=b+2*b_ov', 'Переріз',
                'Ширина полиці, що вводиться в розрахунок [СНиП 2.03.01-84 п.3.16]'),
            act('M_f=R_bd*b_fd*h_f*(h_0-0.5*h_f)', 'Момент',
                'Момент, який сприймає переріз при стиснутій зоні в межах полиці '
                '[СНиП 2.03.01-84 п.3.16]'),
            cond('M<=M_f',
                 [text('Межа стиснутої зони проходить у полиці: ' + web.lower() + 'b_fd '
                       '[СНиП 2.03.01-84 п.3.16]'),
                  act('alpha_m=M/(R_bd*b_fd*h_0^2)', 'Коефіцієнт',
                      'Коефіцієнт alpha_m [СНиП 2.03.01-84 п.3.16]'),
                  cond('alpha_m<=alpha_R',
                       [XSI,
                        act('A_s=R_bd*b_fd*xsi*h_0/R_s', 'Площа арматури',
                            'Необхідна площа розтягнутої арматури [СНиП 2.03.01-84 п.3.16]')]
                       + MIN_REINFORCEMENT,
                       [NEEDS_COMPRESSED], overload=True)],
                 [text('Межа стиснутої зони проходить у ребрі [СНиП 2.03.01-84 п.3.16]'),
                  act('alpha_m=(M-R_bd*(b_fd-b)*h_f*(h_0-0.5*h_f))/(R_bd*b*h_0^2)', 'Коефіцієнт',
                      'Коефіцієнт alpha_m [СНиП 2.03.01-84 п.3.16, формула (30)]'),
                  cond('alpha_m<=alpha_R',
                       [XSI,
                        act('A_s=(R_bd*b*xsi*h_0+R_bd*(b_fd-b)*h_f)/R_s', 'Площа арматури',
                            'Необхідна площа розтягнутої арматури [СНиП 2.03.01-84 п.3.16, '
                            'формула (29)]')]
                       + MIN_REINFORCEMENT,
                       [NEEDS_COMPRESSED], overload=True)]),
        ])


def snip_compressed():
    return algorithm(
        'Підбір арматури прямокутного перерізу зі стиснутою арматурою [СНиП 2.03.01-84]',
        [('M', '600', 'кН*м', 'Момент', 'Згинальний момент від розрахункових навантажень', '', 0)]
        + SECTION
        + [('a_c', '4', 'см', 'Переріз',
            'Відстань від стиснутої грані до центру ваги стиснутої арматури', '', 0),
           GAMMA_B2],
        'M>0;' + SECTION_CHECKS + ';a_c>0;a_c<h-a', [(0, 1), (0, 2)],
        SNIP_COMMON + [
            ALPHA_M,
            cond('alpha_m<=alpha_R',
                 [text('Стиснута арматура за розрахунком не потрібна [СНиП 2.03.01-84 п.3.18]'),
                  act('A_sc=0', 'Площа арматури', 'Площа стиснутої арматури'),
                  XSI, ZETA, A_S_RECT] + MIN_REINFORCEMENT,
                 [text('Потрібна стиснута арматура [СНиП 2.03.01-84 п.3.19]'),
                  act('A_sc=(M-alpha_R*R_bd*b*h_0^2)/(R_sc*(h_0-a_c))', 'Площа арматури',
                      'Необхідна площа стиснутої арматури [СНиП 2.03.01-84 п.3.19]'),
                  act('A_s=(xsi_R*R_bd*b*h_0+R_sc*A_sc)/R_s', 'Площа арматури',
                      'Необхідна площа розтягнутої арматури [СНиП 2.03.01-84 п.3.19]')]),
        ])


def snip_shear():
    return algorithm(
        'Міцність елемента без поперечної арматури на дію поперечної сили [СНиП 2.03.01-84]',
        [('Q', '100', 'кН', 'Сила', 'Поперечна сила від розрахункових навантажень', '', 0)]
        + SECTION + [
            ('c', '100', 'см', 'Переріз', 'Довжина проекції похилого перерізу', '', 0),
            GAMMA_B2,
            coef('phi_n', '0', 'Коефіцієнт впливу поздовжньої сили [СНиП 2.03.01-84 п.3.31]'),
        ],
        'Q>0;' + SECTION_CHECKS + ';c>=h-a;c<=2.5*(h-a);phi_n>=0', [(0, 1)],
        [
            SHEAR_SCOPE, R_BTD, H_0, PHI_ND,
        ] + concrete_without_stirrups('п.3.32', 'п.3.31') + [
            cond('Q<=Q_b',
                 [text('Поперечна арматура за розрахунком не потрібна [СНиП 2.03.01-84 п.3.32]')],
                 [text('Потрібна поперечна арматура за розрахунком [СНиП 2.03.01-84 п.3.31]')],
                 overload=True),
        ])


def snip_stirrups():
    return algorithm(
        'Міцність елемента з поперечною арматурою на дію поперечної сили [СНиП 2.03.01-84]',
        [('Q', '150', 'кН', 'Сила', 'Поперечна сила від розрахункових навантажень', '', 0)]
        + SECTION + [
            ('s', '15', 'см', 'Переріз', 'Крок хомутів', '', 0),
            ('A_sw', '1.01', 'см^2', 'Площа арматури',
             'Площа перерізу всіх гілок хомутів в одній площині', '', 0),
            ('c', '100', 'см', 'Переріз', 'Довжина проекції похилого перерізу', '', 0),
            GAMMA_B2,
            coef('phi_n', '0', 'Коефіцієнт впливу поздовжньої сили [СНиП 2.03.01-84 п.3.31]'),
            coef('phi_f', '0', 'Коефіцієнт впливу стиснутих полиць [СНиП 2.03.01-84 п.3.31]'),
            coef('beta_b', '0.01', 'Коефіцієнт beta_b: 0.01 для важкого і дрібнозернистого бетону '
                 '[СНиП 2.03.01-84 п.3.30]'),
        ],
        'Q>0;' + SECTION_CHECKS + ';c>=h-a;s>0;A_sw>0;phi_n>=0;phi_f>=0;beta_b>=0',
        [(0, 1), (0, 2)],
        [
            SHEAR_SCOPE, R_BD, R_BTD, H_0,
            act('mu_w=A_sw/(b*s)', 'Коефіцієнт', 'Коефіцієнт поперечного армування'),
            act('phi_w1=1+5*E_s/E_b*mu_w', 'Коефіцієнт',
                'Коефіцієнт впливу хомутів [СНиП 2.03.01-84 п.3.30, формула (73)]'),
            cond('phi_w1>1.3',
                 [text('phi_w1 приймається не більшим за 1.3 [СНиП 2.03.01-84 п.3.30]'),
                  act('phi_w1=1.3', 'Коефіцієнт', 'Коефіцієнт впливу хомутів')], []),
            act('phi_b1=1-beta_b*R_bd/MPa', 'Коефіцієнт',
                'Коефіцієнт phi_b1 [СНиП 2.03.01-84 п.3.30, формула (74)]'),
            act('Q_s=0.3*phi_w1*phi_b1*R_bd*b*h_0', 'Сила',
                'Міцність бетону на стиск між похилими тріщинами [СНиП 2.03.01-84 п.3.30, '
                'формула (72)]'),
            cond('Q<=Q_s',
                 [text('Міцність стиснутої смуги між похилими тріщинами забезпечена')],
                 [text('Міцність стиснутої смуги між похилими тріщинами не забезпечена: '
                       'потрібен більший переріз або вищий клас бетону')],
                 overload=True),
            act('phi_fn=phi_f+phi_n', 'Коефіцієнт', 'Сума коефіцієнтів phi_f і phi_n'),
            cond('phi_fn>0.5',
                 [text('1+phi_f+phi_n приймається не більшим за 1.5 [СНиП 2.03.01-84 п.3.31]'),
                  act('phi_fn=0.5', 'Коефіцієнт', 'Сума коефіцієнтів phi_f і phi_n')], []),
            # φn alone is bounded the same way where the formulas of an element without
            # stirrups use it [п. 3.31, 3.32].
            PHI_ND,
            act('q_sw=R_sw*A_sw/s', 'Погонне навантаження',
                'Зусилля в хомутах на одиницю довжини елемента [СНиП 2.03.01-84 формула (81)]'),
            act('q_swmin=phi_b3*(1+phi_fn)*R_btd*b/2', 'Погонне навантаження',
                'Найменше зусилля в хомутах [СНиП 2.03.01-84 формула (82)]'),
            cond('q_sw>=q_swmin',
                 [text('Умову (82) виконано: хомути враховуються в розрахунку'),
                  act('M_b=phi_b2*(1+phi_fn)*R_btd*b*h_0^2', 'Момент',
                      'Момент, що сприймає бетон над похилою тріщиною '
                      '[СНиП 2.03.01-84 формула (76)]'),
                  act('Q_b=M_b/c', 'Сила',
                      'Поперечна сила, що сприймає бетон [СНиП 2.03.01-84 п.3.31]'),
                  act('Q_bmin=phi_b3*(1+phi_fn)*R_btd*b*h_0', 'Сила',
                      'Найменше значення Q_b [СНиП 2.03.01-84 п.3.31]'),
                  cond('Q_b<Q_bmin',
                       [text('Q_b приймається не меншим за Q_bmin [СНиП 2.03.01-84 п.3.31]'),
                        act('Q_b=Q_bmin', 'Сила', 'Поперечна сила, що сприймає бетон')], []),
                  act('c_0=(M_b/q_sw)^0.5', 'Переріз',
                      'Довжина проекції похилої тріщини [СНиП 2.03.01-84 п.3.31]'),
                  cond('c_0<h_0',
                       [text('c_0 приймається не меншим за h_0 [СНиП 2.03.01-84 п.3.31]'),
                        act('c_0=h_0', 'Переріз', 'Довжина проекції похилої тріщини')], []),
                  cond('c_0>2*h_0',
                       [text('c_0 приймається не більшим за 2*h_0 [СНиП 2.03.01-84 п.3.31]'),
                        act('c_0=2*h_0', 'Переріз', 'Довжина проекції похилої тріщини')], []),
                  cond('c_0>c',
                       [text('c_0 приймається не більшим за c [СНиП 2.03.01-84 п.3.31]'),
                        act('c_0=c', 'Переріз', 'Довжина проекції похилої тріщини')], []),
                  act('Q_sw=q_sw*c_0', 'Сила',
                      'Поперечна сила, що сприймають хомути [СНиП 2.03.01-84 формула (80)]')],
                 [text('Хомутів недостатньо: умову (82) не виконано [СНиП 2.03.01-84 п.3.31]. '
                       'Хомути в розрахунку не враховуються: міцність перевіряється як для '
                       'елемента без поперечної арматури [СНиП 2.03.01-84 п.3.32]'),
                  *concrete_without_stirrups('п.3.32, формула (84)', 'п.3.32'),
                  act('Q_sw=0', 'Сила', 'Хомути не враховуються')],
                 overload=True),
            act('Q_u=Q_b+Q_sw', 'Сила',
                'Несуча здатність похилого перерізу [СНиП 2.03.01-84 формула (75)]'),
            cond('Q<=Q_u',
                 [text('Міцність похилого перерізу забезпечена')],
                 [text('Міцність похилого перерізу не забезпечена')],
                 overload=True),
            act('s_max=phi_b4*(1+phi_nd)*R_btd*b*h_0^2/Q', 'Переріз',
                'Найбільший крок хомутів [СНиП 2.03.01-84 п.3.32, формула (83)]'),
            cond('s<=s_max',
                 [text('Крок хомутів не більший за найбільший допустимий')],
                 [text('Крок хомутів більший за найбільший допустимий [СНиП 2.03.01-84 п.3.32]')],
                 overload=True),
        ])


def dstu_bending():
    return algorithm(
        'Підбір арматури прямокутного перерізу, що згинається [ДСТУ Б В.2.6-156:2010]',
        [MOMENT] + SECTION,
        'M>0;b>0;h>a;a>0', [(0, 3), (0, 4)],
        [
            act('d=h-a', 'Переріз', 'Робоча висота перерізу'),
            act('f_yd=f_yk/gamma_s', 'Тиск',
                'Розрахунковий опір арматури [ДСТУ Б В.2.6-156:2010 п.3.1.2]'),
            act('lambda=0.8', 'Коефіцієнт',
                'Коефіцієнт висоти прямокутної епюри напружень [ДСТУ Б В.2.6-156:2010]'),
            act('eta=1', 'Коефіцієнт',
                'Коефіцієнт міцності прямокутної епюри напружень [ДСТУ Б В.2.6-156:2010]'),
            act('mu=M/(eta*f_cd*b*d^2)', 'Коефіцієнт', 'Відносний момент'),
            text('Висоту стиснутої зони обмежено x<=0.45*d для забезпечення пластичної роботи '
                 'перерізу; це обмеження суворіше за граничну висоту стиснутої зони для арматури '
                 'класів A240C … B500 [ДСТУ Б В.2.6-156:2010; EN 1992-1-1 п.5.6.3]'),
            act('mu_lim=lambda*0.45*(1-0.5*lambda*0.45)', 'Коефіцієнт',
                'Граничний відносний момент при x=0.45*d'),
            cond('mu<=mu_lim',
                 [act('omega=1-(1-2*mu)^0.5', 'Коефіцієнт', 'Відносна висота прямокутної епюри'),
                  act('x=omega*d/lambda', 'Переріз', 'Висота стиснутої зони'),
                  act('z=d-0.5*lambda*x', 'Переріз', 'Плече внутрішньої пари сил'),
                  act('A_s=M/(f_yd*z)', 'Площа арматури', 'Необхідна площа розтягнутої арматури'),
                  act('A_smin=0.26*f_ctm/f_yk*b*d', 'Площа арматури',
                      'Мінімальна площа розтягнутої арматури [ДСТУ Б В.2.6-156:2010; '
                      'EN 1992-1-1 п.9.2.1.1, формула (9.1N)]'),
                  cond('A_smin<0.0013*b*d',
                       [text('A_smin приймається не меншою за 0.0013*b*d [EN 1992-1-1 п.9.2.1.1]'),
                        act('A_smin=0.0013*b*d', 'Площа арматури',
                            'Мінімальна площа розтягнутої арматури')], []),
                  cond('A_s<A_smin',
                       [text('Площа арматури приймається за мінімальним армуванням '
                             '[EN 1992-1-1 п.9.2.1.1]'),
                        act('A_s=A_smin', 'Площа арматури', 'Площа розтягнутої арматури')], [])],
                 [text('Стиснутої зони бетону недостатньо: потрібна стиснута арматура або '
                       'більший переріз [ДСТУ Б В.2.6-156:2010]')],
                 overload=True),
        ])


DEFLECTION = [
    ('q_n', '15', 'кН/м', 'Погонне навантаження',
     'Рівномірно розподілене навантаження (характеристичне) для прогину', '', 0),
    ('l', '6', 'м', 'Довжина', 'Проліт балки', '', 0),
]


def steel_beam():
    dbn = 'ДБН В.2.6-198:2014'
    return algorithm(
        'Сталева балка: міцність і прогин [ДБН В.2.6-198:2014]',
        [('M', '81', 'кН*м', 'Момент', 'Згинальний момент від розрахункових навантажень', '', 0),
         ('Q', '54', 'кН', 'Сила', 'Поперечна сила від розрахункових навантажень', '', 0),
         ('W_x', '472', 'см^3', "Об'єм", 'Момент опору перерізу', '', 0),
         ('S_x', '268', 'см^3', "Об'єм", 'Статичний момент половини перерізу', '', 0),
         ('I_x', '7080', 'см^4', 'Момент інерції', 'Момент інерції перерізу', '', 0),
         ('t_w', '6.5', 'мм', 'Переріз', 'Товщина стінки', '', 0),
         ('R_y', '240', 'МПа', 'Тиск', 'Розрахунковий опір сталі за границею текучості', '', 0),
         coef('gamma_c', '1', 'Коефіцієнт умов роботи [%s табл.1]' % dbn)]
        + DEFLECTION
        + [('E', '206000', 'МПа', 'Тиск', 'Модуль пружності сталі', '', 0),
           coef('n_f', '250', 'Граничний прогин як частка прольоту l/n_f [ДСТУ Б В.1.2-3:2006]')],
        'M>0;Q>=0;W_x>0;S_x>0;I_x>0;t_w>0;R_y>0;gamma_c>=0.75;gamma_c<=1.2;q_n>=0;l>0;E>0;n_f>0',
        [],
        [
            text('Загальну стійкість балки не перевірено: розрахунок дійсний для балки, стиснутий '
                 'пояс якої закріплено від поперечних зміщень (суцільним жорстким настилом або '
                 'в\'язями), коли перевірка стійкості не потрібна [%s п.8.4]' % dbn),
            act('sigma=M/W_x', 'Тиск', 'Нормальні напруження [%s п.8.2.1]' % dbn),
            cond('sigma<=R_y*gamma_c',
                 [text('Міцність за нормальними напруженнями забезпечена')],
                 [text('Міцність за нормальними напруженнями не забезпечена')], overload=True),
            act('R_s=0.58*R_y', 'Тиск', 'Розрахунковий опір сталі зсуву [%s табл.2]' % dbn),
            act('tau=Q*S_x/(I_x*t_w)', 'Тиск', 'Дотичні напруження в стінці [%s п.8.2.1]' % dbn),
            cond('tau<=R_s*gamma_c',
                 [text('Міцність за дотичними напруженнями забезпечена')],
                 [text('Міцність за дотичними напруженнями не забезпечена')], overload=True),
            act('f=5*q_n*l^4/(384*E*I_x)', 'Переміщення', 'Прогин шарнірно опертої балки'),
            act('f_u=l/n_f', 'Переміщення', 'Граничний прогин [ДСТУ Б В.1.2-3:2006]'),
            cond('f<=f_u',
                 [text('Прогин не перевищує граничного')],
                 [text('Прогин перевищує граничний')], overload=True),
        ])


def timber_beam():
    dbn = 'ДБН В.2.6-161:2017'
    return algorithm(
        'Дерев\'яна балка прямокутного перерізу: міцність і прогин [ДБН В.2.6-161:2017]',
        [('M', '10', 'кН*м', 'Момент', 'Згинальний момент від розрахункових навантажень', '', 0),
         ('Q', '10', 'кН', 'Сила', 'Поперечна сила від розрахункових навантажень', '', 0),
         ('b', '15', 'см', 'Переріз', 'Ширина перерізу', '', 0),
         ('h', '25', 'см', 'Переріз', 'Висота перерізу', '', 0),
         ('f_mk', '24', 'МПа', 'Тиск', 'Характеристична міцність на згин (клас C24)', '', 0),
         ('f_vk', '4', 'МПа', 'Тиск', 'Характеристична міцність на зріз (клас C24)', '', 0),
         ('E_mean', '11000', 'МПа', 'Тиск', 'Середній модуль пружності (клас C24)', '', 0),
         coef('k_mod', '0.8', 'Коефіцієнт модифікації за тривалістю навантаження і вологістю '
              '[%s]' % dbn),
         coef('gamma_M', '1.3', 'Коефіцієнт надійності за матеріалом [%s]' % dbn),
         coef('k_cr', '0.67', 'Коефіцієнт впливу тріщин на зріз [%s]' % dbn),
         coef('k_def', '0.6', 'Коефіцієнт повзучості (масивна деревина, клас експлуатації 1: 0.6; '
              'клас 2: 0.8; клас 3: 2) [%s; EN 1995-1-1 табл.3.2]' % dbn),
         ('q_n', '4', 'кН/м', 'Погонне навантаження',
          'Рівномірно розподілене навантаження (характеристичне) для прогину', '', 0),
         ('l', '4', 'м', 'Довжина', 'Проліт балки', '', 0),
         coef('n_f', '300', 'Граничний прогин як частка прольоту l/n_f [%s]' % dbn)],
        'M>0;Q>=0;b>0;h>0;f_mk>0;f_vk>0;E_mean>0;k_mod>=0.5;k_mod<=1.1;gamma_M>=1;k_cr>0;k_cr<=1;'
        'k_def>=0;q_n>=0;l>0;n_f>0', [],
        [
            act('W=b*h^2/6', "Об'єм", 'Момент опору перерізу'),
            act('sigma_m=M/W', 'Тиск', 'Напруження згину'),
            act('f_md=k_mod*f_mk/gamma_M', 'Тиск', 'Розрахункова міцність на згин [%s]' % dbn),
            cond('sigma_m<=f_md',
                 [text('Міцність на згин забезпечена')],
                 [text('Міцність на згин не забезпечена')], overload=True),
            act('tau=1.5*Q/(k_cr*b*h)', 'Тиск',
                'Дотичні напруження з урахуванням тріщин [%s]' % dbn),
            act('f_vd=k_mod*f_vk/gamma_M', 'Тиск', 'Розрахункова міцність на зріз [%s]' % dbn),
            cond('tau<=f_vd',
                 [text('Міцність на зріз забезпечена')],
                 [text('Міцність на зріз не забезпечена')], overload=True),
            act('I=b*h^3/12', 'Момент інерції', 'Момент інерції перерізу'),
            act('f_inst=5*q_n*l^4/(384*E_mean*I)', 'Переміщення',
                'Миттєвий прогин шарнірно опертої балки'),
            act('f=f_inst*(1+k_def)', 'Переміщення',
                'Кінцевий прогин з урахуванням повзучості (усе навантаження як тривале, у запас) '
                '[%s; EN 1995-1-1 п.2.2.3]' % dbn),
            act('f_u=l/n_f', 'Переміщення', 'Граничний прогин [%s]' % dbn),
            cond('f<=f_u',
                 [text('Прогин не перевищує граничного')],
                 [text('Прогин перевищує граничний')], overload=True),
        ])


def pad_foundation():
    dbn = 'ДБН В.2.1-10:2018'
    return algorithm(
        'Окремий фундамент: тиск під підошвою [ДБН В.2.1-10:2018]',
        [('N', '600', 'кН', 'Сила', 'Вертикальна сила на обрізі фундаменту', '', 0),
         ('M', '60', 'кН*м', 'Момент', 'Момент на рівні підошви', '', 0),
         ('b', '1.8', 'м', 'Довжина', 'Ширина підошви', '', 0),
         ('l', '2.4', 'м', 'Довжина', 'Довжина підошви в площині моменту', '', 0),
         ('d', '1.5', 'м', 'Довжина', 'Глибина закладання підошви', '', 0),
         ('gamma_mt', '20', 'кН/м^3', 'Густина',
          'Середня питома вага фундаменту і ґрунту на його уступах', '', 0),
         ('R', '250', 'кПа', 'Тиск', 'Розрахунковий опір ґрунту основи [%s]' % dbn, '', 0)],
        'N>0;M>=0;b>0;l>0;d>=0;gamma_mt>=0;R>0', [],
        [
            act('A=b*l', 'Площа', 'Площа підошви'),
            act('W=b*l^2/6', "Об'єм", 'Момент опору підошви в площині моменту'),
            act('p=N/A+gamma_mt*d', 'Тиск', 'Середній тиск під підошвою [%s]' % dbn),
            cond('p<=R',
                 [text('Середній тиск не перевищує розрахункового опору ґрунту')],
                 [text('Середній тиск перевищує розрахунковий опір ґрунту')], overload=True),
            act('p_max=p+M/W', 'Тиск', 'Найбільший крайовий тиск [%s]' % dbn),
            cond('p_max<=1.2*R',
                 [text('Крайовий тиск не перевищує 1.2*R')],
                 [text('Крайовий тиск перевищує 1.2*R')], overload=True),
            act('p_min=p-M/W', 'Тиск', 'Найменший крайовий тиск'),
            cond('p_min>=0',
                 [text('Відриву краю підошви немає')],
                 [text('Край підошви відривається від основи: потрібна більша підошва '
                       '[%s]' % dbn)]),
        ])


# The buckling factor of masonry φ by the slenderness λh = l0/h (rows) and the masonry's
# elastic characteristic α (columns) [СНиП II-22-81 табл.18, as ДБН В.2.6-162:2010 gives it];
# None: the table has no value (such slenderness is not allowed for that masonry).
MASONRY_ALPHAS = [1500, 1000, 750, 500, 350, 200, 100]
MASONRY_PHI = [
    (4, [1, 1, 1, 0.98, 0.94, 0.90, 0.82]),
    (6, [0.98, 0.96, 0.95, 0.91, 0.88, 0.81, 0.68]),
    (8, [0.95, 0.92, 0.90, 0.85, 0.80, 0.70, 0.54]),
    (10, [0.92, 0.88, 0.84, 0.79, 0.72, 0.60, 0.43]),
    (12, [0.88, 0.84, 0.79, 0.72, 0.64, 0.51, 0.34]),
    (14, [0.85, 0.79, 0.73, 0.66, 0.57, 0.43, 0.28]),
    (16, [0.81, 0.74, 0.68, 0.59, 0.50, 0.37, 0.23]),
    (18, [0.77, 0.70, 0.63, 0.53, 0.45, 0.32, None]),
    (22, [0.69, 0.61, 0.53, 0.43, 0.35, 0.24, None]),
    (26, [0.61, 0.52, 0.45, 0.36, 0.29, 0.20, None]),
]
MASONRY_TABLE = 'ДБН В.2.6-162:2010; СНиП II-22-81 табл.18'


def num(v):
    return ('%g' % v)


def masonry_phi_lookup():
    """φ for every α column at λh (linear between the table's rows; the first row below
    λh = 4), then φ at α (linear between the columns)."""
    def column(j, a):
        return 'Коефіцієнт phi при alpha=%d для lambda_h [%s]' % (a, MASONRY_TABLE)

    def row_items(lo, hi):
        items = []
        for j, a in enumerate(MASONRY_ALPHAS):
            p_lo, p_hi = lo[1][j], (hi[1][j] if hi else None)
            if p_lo is None or (hi and p_hi is None):
                if j == len(MASONRY_ALPHAS) - 1:
                    items.append(act('phi_%d=0' % a, 'Коефіцієнт',
                                     column(j, a) + ': у таблиці значення немає'))
                continue
            if hi is None:
                items.append(act('phi_%d=%s' % (a, num(p_lo)), 'Коефіцієнт', column(j, a)))
            else:
                items.append(act('phi_%d=%s+(%s-%s)*(lambda_h-%d)/(%d-%d)'
                                 % (a, num(p_lo), num(p_hi), num(p_lo), lo[0], hi[0], lo[0]),
                                 'Коефіцієнт', column(j, a)))
        return items

    chain = []
    for k in range(len(MASONRY_PHI) - 1, 0, -1):
        lo, hi = MASONRY_PHI[k - 1], MASONRY_PHI[k]
        chain = [cond('lambda_h<=%d' % hi[0], row_items(lo, hi), chain)]
    rows = [cond('lambda_h<=%d' % MASONRY_PHI[0][0], row_items(MASONRY_PHI[0], None), chain)]

    cols = []
    for j in range(len(MASONRY_ALPHAS) - 1, 0, -1):
        hi, lo = MASONRY_ALPHAS[j - 1], MASONRY_ALPHAS[j]
        cols = [cond('alpha>=%d' % lo,
                     [act('phi=phi_%d+(phi_%d-phi_%d)*(alpha-%d)/(%d-%d)'
                          % (lo, hi, lo, lo, hi, lo), 'Коефіцієнт',
                          'Коефіцієнт поздовжнього згину: інтерполяція між alpha=%d і %d [%s]'
                          % (lo, hi, MASONRY_TABLE))],
                     cols)]
    none = cond('alpha<200',
                [cond('lambda_h>16',
                      [text('Для кладки з alpha<200 таблиця норм не дає phi при lambda_h>16: '
                            'така гнучкість не допускається, несуча здатність не забезпечується '
                            '[%s]' % MASONRY_TABLE),
                       act('phi=0', 'Коефіцієнт', 'Коефіцієнт поздовжнього згину')], [])], [])
    return rows + cols + [none]


def masonry_pier():
    dbn = 'ДБН В.2.6-162:2010'
    return algorithm(
        'Кам\'яний стовп при центральному стиску [ДБН В.2.6-162:2010]',
        [('N', '400', 'кН', 'Сила', 'Поздовжня сила від розрахункових навантажень', '', 0),
         ('b', '64', 'см', 'Переріз', 'Більша сторона перерізу', '', 0),
         ('h', '51', 'см', 'Переріз', 'Менша сторона перерізу', '', 0),
         ('l_0', '3', 'м', 'Довжина', 'Розрахункова висота стовпа', '', 0),
         ('R', '1.7', 'МПа', 'Тиск', 'Розрахунковий опір кладки стиску [%s]' % dbn, '', 0),
         coef('alpha', '1000', 'Пружна характеристика кладки (100 … 1500) [%s; СНиП II-22-81 '
              'табл.15]' % dbn),
         coef('m_g', '1', 'Коефіцієнт впливу тривалого навантаження [%s; СНиП II-22-81 п.4.1]'
              % dbn)],
        'N>0;b>0;h>0;h<=b;l_0>0;l_0/h<=25;R>0;alpha>=100;alpha<=1500;m_g>0;m_g<=1', [],
        [
            act('A=b*h', 'Площа', 'Площа перерізу'),
            act('lambda_h=l_0/h', 'Коефіцієнт',
                'Гнучкість стовпа для таблиці коефіцієнта phi [%s]' % MASONRY_TABLE),
        ] + masonry_phi_lookup() + [
            cond('A<=0.3*m^2',
                 [text('Площа перерізу 0.3 м^2 і менше: розрахунковий опір кладки знижується '
                       '[%s; СНиП II-22-81 п.3.11а]' % dbn),
                  act('gamma_c=0.8', 'Коефіцієнт', 'Коефіцієнт умов роботи кладки')],
                 [act('gamma_c=1', 'Коефіцієнт', 'Коефіцієнт умов роботи кладки')]),
            act('N_u=m_g*phi*gamma_c*R*A', 'Сила',
                'Несуча здатність стовпа при центральному стиску [%s; СНиП II-22-81 п.4.1, '
                'формула (10)]' % dbn),
            cond('N<=N_u',
                 [text('Несуча здатність стовпа забезпечена')],
                 [text('Несуча здатність стовпа не забезпечена')], overload=True),
        ])


def beam_load():
    return algorithm(
        'Розрахункове навантаження',
        [], '', [],
        [act('q=q_g*gamma_fg+q_v*gamma_fv', 'Погонне навантаження',
             'Розрахункове погонне навантаження [ДБН В.1.2-2:2006]')])


def beam():
    return algorithm(
        'Епюри M і Q однопрогонової балки під рівномірним навантаженням',
        [('q_g', '10', 'кН/м', 'Погонне навантаження', 'Постійне навантаження (нормативне)', '', 0),
         ('q_v', '8', 'кН/м', 'Погонне навантаження', 'Змінне навантаження (нормативне)', '', 0),
         coef('gamma_fg', '1.1', 'Коефіцієнт надійності за постійним навантаженням'),
         coef('gamma_fv', '1.2', 'Коефіцієнт надійності за змінним навантаженням'),
         ('l', '6', 'м', 'Довжина', 'Проліт балки', '', 0),
         coef('n', '20', 'Кількість ділянок епюр (ціле число, не менше 1)')],
        # A whole n: sin(π·n) vanishes only at whole numbers.
        'q_g>=0;q_v>=0;gamma_fg>=0.9;gamma_fv>=0.9;l>0;n>=1;n<=1000;'
        'abs(sin(3.14159265358979*n))<0.000001', [],
        [
            sub('Alg\\beam_load.vac'),
            act('M_max=q*l^2/8', 'Момент', 'Найбільший момент у середині прольоту'),
            act('Q_max=q*l/2', 'Сила', 'Найбільша поперечна сила на опорі'),
            act('i=0', 'Коефіцієнт', 'Номер перерізу'),
            loop('i>n', [
                act('x=l*i/n', 'Довжина', 'Відстань перерізу від лівої опори', 'Епюри[0,i]'),
                act('M_x=q*x*(l-x)/2', 'Момент', 'Момент у перерізі', 'Епюри[1,i]'),
                act('Q_x=q*(l/2-x)', 'Сила', 'Поперечна сила у перерізі', 'Епюри[2,i]'),
                act('i=i+1', 'Коефіцієнт', 'Наступний переріз'),
            ]),
            text('Епюри M і Q наведено в таблиці "Епюри" і на графіках'),
        ],
        charts=[('Епюри', 0, 1), ('Епюри', 0, 2)])


SAMPLES = {
    'snip_bending': snip_bending,
    'snip_check': snip_check,
    'snip_tbeam': snip_tbeam,
    'snip_compressed': snip_compressed,
    'snip_shear': snip_shear,
    'snip_stirrups': snip_stirrups,
    'dstu_bending': dstu_bending,
    'beam_load': beam_load,
    'beam': beam,
    'steel_beam': steel_beam,
    'timber_beam': timber_beam,
    'masonry_pier': masonry_pier,
    'pad_foundation': pad_foundation,
}


def button(name, icon):
    return {'path': 'Alg\\' + name + '.vac', 'icon': icon}


# Icon indexes name the workbench's built-in icons: 0 rectangular section, 1
# section with bars top and bottom, 2 T-section, 3 beam with stirrups, 4 beam
# under a load, 5 column, 6 pad foundation, 7 steel I-section, 8 masonry,
# 9 timber.
PALETTE = {
    'tabs': [
        {'caption': 'Метал', 'categories': [
            {'caption': 'Балки', 'buttons': [button('steel_beam', 7)]},
        ]},
        {'caption': 'Залізобетон', 'categories': [
            {'caption': 'Згинальні елементи', 'buttons': [
                button('snip_bending', 0), button('snip_check', 1), button('snip_tbeam', 2),
                button('snip_compressed', 5), button('dstu_bending', 0)]},
            {'caption': 'Поперечна сила', 'buttons': [
                button('snip_shear', 3), button('snip_stirrups', 3)]},
            {'caption': 'Балки', 'buttons': [button('beam', 4)]},
        ]},
        {'caption': 'Камяні Констр.', 'categories': [
            {'caption': 'Стовпи', 'buttons': [button('masonry_pier', 8)]},
        ]},
        {'caption': 'Дерево', 'categories': [
            {'caption': 'Балки', 'buttons': [button('timber_beam', 9)]},
        ]},
        {'caption': 'Фундаменти', 'categories': [
            {'caption': 'Окремі фундаменти', 'buttons': [button('pad_foundation', 6)]},
        ]},
    ]
}


def main():
    os.makedirs(os.path.join(ROOT, 'alg'), exist_ok=True)
    for name, make in SAMPLES.items():
        with open(os.path.join(ROOT, 'alg', name + '.json'), 'w', encoding='utf-8') as f:
            json.dump(make(), f, ensure_ascii=False, indent=2)
            f.write('\n')
    with open(os.path.join(ROOT, 'palette.json'), 'w', encoding='utf-8') as f:
        json.dump(PALETTE, f, ensure_ascii=False, indent=2)
        f.write('\n')


if __name__ == '__main__':
    main()
