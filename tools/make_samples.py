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
            i = self.add({'type': 'condition', 'text': t, 'show_overload': ov,
                          'link_true_offset': BRANCH, 'link_false_offset': BRANCH,
                          'next': None, 'next_true': None, 'next_false': None}, x, y, DW, dh)
            by = y + dh + GAP
            tf, tl, ty = self.chain(ti, x + DW / 2 + BRANCH, by)
            ff, fl, fy = self.chain(fi, x - DW / 2 - BRANCH, by)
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


SECTION = [
    ('b', '30', 'см', 'Переріз', 'Ширина перерізу', '', 0),
    ('h', '60', 'см', 'Переріз', 'Висота перерізу', '', 0),
    ('a', '4', 'см', 'Переріз', 'Відстань від розтягнутої грані до центру ваги арматури', '', 0),
]
GAMMA_B2 = coef('gamma_b2', '0.9', 'Коефіцієнт умов роботи бетону')

SNIP_COMMON = [
    act('R_bd=gamma_b2*R_b', 'Тиск',
        'Розрахунковий опір бетону стиску з урахуванням умов роботи [СНиП 2.03.01-84 табл.15]'),
    act('h_0=h-a', 'Переріз', 'Робоча висота перерізу'),
    act('omega=0.85-0.008*R_bd/MPa', 'Коефіцієнт',
        'Характеристика стиснутої зони бетону [СНиП 2.03.01-84 п.3.12, формула (26)]'),
    cond('gamma_b2<1',
         [act('sigma_scu=400*MPa', 'Тиск', 'Граничне напруження в арматурі стиснутої зони '
              '[СНиП 2.03.01-84 п.3.12]')],
         [act('sigma_scu=500*MPa', 'Тиск', 'Граничне напруження в арматурі стиснутої зони '
              '[СНиП 2.03.01-84 п.3.12]')]),
    act('xi_R=omega/(1+R_s/sigma_scu*(1-omega/1.1))', 'Коефіцієнт',
        'Гранична відносна висота стиснутої зони [СНиП 2.03.01-84 п.3.12, формула (25)]'),
    act('alpha_R=xi_R*(1-0.5*xi_R)', 'Коефіцієнт', 'Граничне значення коефіцієнта alpha_m'),
]


def snip_bending():
    return algorithm(
        'Підбір розтягнутої арматури прямокутного перерізу, що згинається [СНиП 2.03.01-84]',
        [('M', '200', 'кН*м', 'Момент', 'Згинальний момент від розрахункових навантажень', '', 0)]
        + SECTION + [GAMMA_B2],
        'M>0;b>0;h>a;a>0;gamma_b2>0', [(0, 1), (0, 2)],
        SNIP_COMMON + [
            act('alpha_m=M/(R_bd*b*h_0^2)', 'Коефіцієнт', 'Коефіцієнт alpha_m [СНиП 2.03.01-84 п.3.18]'),
            cond('alpha_m<=alpha_R',
                 [act('xi=1-(1-2*alpha_m)^0.5', 'Коефіцієнт', 'Відносна висота стиснутої зони'),
                  act('zeta=1-0.5*xi', 'Коефіцієнт', 'Відносне плече внутрішньої пари сил'),
                  act('A_s=M/(R_s*zeta*h_0)', 'Площа арматури',
                      'Необхідна площа розтягнутої арматури [СНиП 2.03.01-84 п.3.18]')],
                 [text('Стиснутої зони бетону недостатньо: потрібна стиснута арматура або '
                       'більший переріз [СНиП 2.03.01-84 п.3.19]')],
                 overload=True),
        ])


def snip_check():
    return algorithm(
        'Перевірка міцності прямокутного перерізу із заданою арматурою [СНиП 2.03.01-84]',
        [('M', '200', 'кН*м', 'Момент', 'Згинальний момент від розрахункових навантажень', '', 0)]
        + SECTION + [GAMMA_B2,
                     ('A_s', '12.32', 'см^2', 'Площа арматури', 'Площа розтягнутої арматури', '', 0)],
        'M>0;b>0;h>a;a>0;gamma_b2>0;A_s>0', [(0, 1), (0, 2)],
        SNIP_COMMON + [
            act('x=R_s*A_s/(R_bd*b)', 'Переріз',
                'Висота стиснутої зони [СНиП 2.03.01-84 п.3.15, формула (16)]'),
            act('xi=x/h_0', 'Коефіцієнт', 'Відносна висота стиснутої зони'),
            cond('xi<=xi_R',
                 [act('M_u=R_bd*b*x*(h_0-0.5*x)', 'Момент',
                      'Несуча здатність перерізу [СНиП 2.03.01-84 п.3.15, формула (15)]')],
                 [text('Переріз переармовано: несучу здатність визначено при x=xi_R*h_0 '
                       '[СНиП 2.03.01-84 п.3.15]'),
                  act('M_u=alpha_R*R_bd*b*h_0^2', 'Момент',
                      'Несуча здатність переармованого перерізу [СНиП 2.03.01-84 формула (18)]')]),
            cond('M<=M_u',
                 [text('Міцність перерізу забезпечена')],
                 [text('Міцність перерізу не забезпечена')],
                 overload=True),
        ])


def snip_shear():
    return algorithm(
        'Міцність елемента без поперечної арматури на дію поперечної сили [СНиП 2.03.01-84]',
        [('Q', '100', 'кН', 'Сила', 'Поперечна сила від розрахункових навантажень', '', 0)]
        + SECTION + [
            ('c', '100', 'см', 'Переріз', 'Довжина проекції похилого перерізу', '', 0),
            GAMMA_B2,
            coef('phi_n', '0', 'Коефіцієнт впливу поздовжньої сили'),
        ],
        'Q>0;b>0;h>a;c>0;gamma_b2>0', [(0, 1)],
        [
            act('R_btd=gamma_b2*R_bt', 'Тиск',
                'Розрахунковий опір бетону розтягу з урахуванням умов роботи [СНиП 2.03.01-84 табл.15]'),
            act('h_0=h-a', 'Переріз', 'Робоча висота перерізу'),
            act('Q_b=phi_b4*(1+phi_n)*R_btd*b*h_0^2/c', 'Сила',
                'Поперечна сила, що сприймає бетон [СНиП 2.03.01-84 п.3.32]'),
            act('Q_bmin=phi_b3*(1+phi_n)*R_btd*b*h_0', 'Сила',
                'Найменше значення Q_b [СНиП 2.03.01-84 п.3.31]'),
            act('Q_bmax=2.5*R_btd*b*h_0', 'Сила', 'Найбільше значення Q_b [СНиП 2.03.01-84 п.3.32]'),
            cond('Q_b<Q_bmin',
                 [text('Q_b приймається не меншим за Q_bmin [СНиП 2.03.01-84 п.3.32]'),
                  act('Q_b=Q_bmin', 'Сила', 'Поперечна сила, що сприймає бетон')], []),
            cond('Q_b>Q_bmax',
                 [text('Q_b приймається не більшим за Q_bmax [СНиП 2.03.01-84 п.3.32]'),
                  act('Q_b=Q_bmax', 'Сила', 'Поперечна сила, що сприймає бетон')], []),
            cond('Q<=Q_b',
                 [text('Поперечна арматура за розрахунком не потрібна [СНиП 2.03.01-84 п.3.32]')],
                 [text('Потрібна поперечна арматура за розрахунком [СНиП 2.03.01-84 п.3.31]')],
                 overload=True),
        ])


def dstu_bending():
    return algorithm(
        'Підбір арматури прямокутного перерізу, що згинається [ДСТУ Б В.2.6-156:2010]',
        [('M', '200', 'кН*м', 'Момент', 'Згинальний момент від розрахункових навантажень', '', 0)]
        + SECTION,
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
            act('mu_lim=lambda*0.45*(1-0.5*lambda*0.45)', 'Коефіцієнт',
                'Граничний відносний момент при x=0.45*d'),
            cond('mu<=mu_lim',
                 [act('omega=1-(1-2*mu)^0.5', 'Коефіцієнт', 'Відносна висота прямокутної епюри'),
                  act('x=omega*d/lambda', 'Переріз', 'Висота стиснутої зони'),
                  act('z=d-0.5*lambda*x', 'Переріз', 'Плече внутрішньої пари сил'),
                  act('A_s=M/(f_yd*z)', 'Площа арматури', 'Необхідна площа розтягнутої арматури')],
                 [text('Стиснутої зони бетону недостатньо: потрібна стиснута арматура або '
                       'більший переріз [ДСТУ Б В.2.6-156:2010]')],
                 overload=True),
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
         coef('n', '20', 'Кількість ділянок епюр')],
        'q_g>=0;q_v>=0;l>0;n>=1', [],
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
    'snip_shear': snip_shear,
    'dstu_bending': dstu_bending,
    'beam_load': beam_load,
    'beam': beam,
}

PALETTE = {
    'tabs': [
        {'caption': 'Метал', 'categories': []},
        {'caption': 'Залізобетон', 'categories': [
            {'caption': 'Згинальні елементи', 'buttons': [
                {'path': 'Alg\\snip_bending.vac', 'icon': 0},
                {'path': 'Alg\\snip_check.vac', 'icon': 1},
                {'path': 'Alg\\dstu_bending.vac', 'icon': 2}]},
            {'caption': 'Поперечна сила', 'buttons': [
                {'path': 'Alg\\snip_shear.vac', 'icon': 3}]},
            {'caption': 'Балки', 'buttons': [
                {'path': 'Alg\\beam.vac', 'icon': 4}]},
        ]},
        {'caption': 'Камяні Констр.', 'categories': []},
        {'caption': 'Дерево', 'categories': []},
        {'caption': 'Фундаменти', 'categories': []},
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
